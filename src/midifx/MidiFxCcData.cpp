#include "midifx/MidiFxCcData.h"

#include "common/ParamStores.h"

// Each slot owns eight ids: target, the value's five, max, min.
static constexpr int idsPerSlot = 8;

static juce::String ccValueId (int slotNumber)
{
    return "fx_ccctrl_val" + juce::String (slotNumber);
}

void MidiFxCcData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::MidiCC) };

    juce::StringArray ids { "fx_ccctrl_onoff" };

    for (int k = 1; k <= numSlots; ++k)
    {
        const auto val = ccValueId (k);
        ids.add ("fx_ccctrl_target" + juce::String (k));
        ids.addArray (groupIds (val));
        ids.addArray ({ val + "max", val + "min" });
    }

    resetIdsAndTree (ids, treeType);
}

void MidiFxCcData::setParameter (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    if (index == 0)
    {
        ParamStores::storeSwitch (on, value);
        return;
    }

    if (index < 1 || index >= 1 + numSlots * idsPerSlot)
        return;

    const auto slotIndex = (index - 1) / idsPerSlot;
    const auto offset = (index - 1) % idsPerSlot;
    auto& slot = slots[(size_t) slotIndex];

    switch (offset)
    {
        case 0: ParamStores::storeInt (slot.target, value); break;
        case 6: ParamStores::storeFloat (slot.max, value); break;
        case 7: ParamStores::storeFloat (slot.min, value); break;
        default:
            if (storeGroupField (slot.val, offset - 1, value))
                updateModActiveFlags (slotIndex);
            break;
    }
}

void MidiFxCcData::updateModActiveFlags (int group)
{
    if (group >= 0 && group < numSlots)
        slots[(size_t) group].val.updateModActive();
}

void MidiFxCcData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (int k = 0; k < numSlots; ++k)
    {
        const auto& slot = slots[(size_t) k];
        const auto val = ccValueId (k + 1);

        writeInt ("fx_ccctrl_target" + juce::String (k + 1), slot.target.load());
        writeDouble (val, slot.val.value.load());
        writeDouble (val + "max", slot.max.load());
        writeDouble (val + "min", slot.min.load());
        writeGroupSlot (val, slot.val, 0);
        writeGroupSlot (val, slot.val, 1);
    }
}
