/*
 * Ties the eight control-change slots to their parameter ids and saves the slots as tree
 * properties. initialise has to run first: it creates the tree and the bindings, and writeToTree
 * returns early while the tree is invalid.
 */
#include "midifx/MidiFxCcData.h"

// Ids count slots from 1 and the array from 0: slots[0] owns fx_ccctrl_val1, and its limits are
// fx_ccctrl_val1max and fx_ccctrl_val1min.
static juce::String ccValueId (int slotNumber)
{
    return "fx_ccctrl_val" + juce::String (slotNumber);
}

void MidiFxCcData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::MidiCC) };

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_ccctrl_onoff", ParamBinding::toggle (on));

        // Each slot owns eight ids: target, the value's five, max, min.
        for (int k = 1; k <= numSlots; ++k)
        {
            auto& slot = slots[(size_t) k - 1];
            const auto val = ccValueId (k);
            bindings.add ("fx_ccctrl_target" + juce::String (k), ParamBinding::integer (slot.target));
            bindGroup (val, slot.val);
            bindings.add (val + "max", ParamBinding::real (slot.max));
            bindings.add (val + "min", ParamBinding::real (slot.min));
        }
    });
}

void MidiFxCcData::updateModActiveFlags (int group)
{
    // Keeps the index inside slots: 7 is the last group accepted, while 8 or -1 changes nothing.
    if (group >= 0 && group < numSlots)
        slots[(size_t) group].val.updateModActive();
}

void MidiFxCcData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (int k = 1; k <= numSlots; ++k)
    {
        const auto val = ccValueId (k);

        writeBound ("fx_ccctrl_target" + juce::String (k));
        writeBound (val);
        writeBound (val + "max");
        writeBound (val + "min");
        writeSlot (val, 1);
        writeSlot (val, 2);
    }
}
