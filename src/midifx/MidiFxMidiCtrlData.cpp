/*
 * Binds three modulatable values and their limits to parameter ids, refreshes their mod-active
 * flags by group number and saves them to the state tree. Binding and saving both spell out the
 * ids, so a new field has to be added in both places.
 */
#include "midifx/MidiFxMidiCtrlData.h"

static constexpr const char* midiCtrlGroupIds[] = { "fx_midictrl_mw", "fx_midictrl_at", "fx_midictrl_pb" };
// Upper bound for the group index, so it must grow with Group; a group at or above it gets no flag
// update.
static constexpr int numMidiCtrlGroups = 3;

void MidiFxMidiCtrlData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::MidiCtrl) };

    using B = ParamBinding;

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_midictrl_onoff", B::toggle (on));
        bindGroup ("fx_midictrl_mw", mw);
        bindings.add ("fx_midictrl_mwmin", B::real (mwMin));
        bindings.add ("fx_midictrl_mwmax", B::real (mwMax));
        bindGroup ("fx_midictrl_at", at);
        bindings.add ("fx_midictrl_atmin", B::real (atMin));
        bindings.add ("fx_midictrl_atmax", B::real (atMax));
        // pb has a max but no min, so it owns six ids where mw and at own seven each; with the
        // switch that makes 21.
        bindGroup ("fx_midictrl_pb", pb);
        bindings.add ("fx_midictrl_pbmax", B::real (pbMax));
    });
}

// The default returns mw for mwGroup and for every unknown number, so callers check the range
// first; otherwise group 5 would refresh the flag of mw.
ModulatableValue& MidiFxMidiCtrlData::groupAt (int group) noexcept
{
    switch (group)
    {
        case atGroup: return at;
        case pbGroup: return pb;
        default: return mw;
    }
}

void MidiFxMidiCtrlData::updateModActiveFlags (int group)
{
    if (group >= 0 && group < numMidiCtrlGroups)
        groupAt (group).updateModActive();
}

void MidiFxMidiCtrlData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (const auto* id : { "fx_midictrl_mw", "fx_midictrl_mwmin", "fx_midictrl_mwmax", "fx_midictrl_at",
                            "fx_midictrl_atmin", "fx_midictrl_atmax", "fx_midictrl_pb", "fx_midictrl_pbmax" })
        writeBound (id);

    // Adds 2 * 3 source and depth pairs, 12 properties, to the eight above: 20 in all, each bound
    // id except the on switch.
    for (int slot = 1; slot <= ModulatableValue::numSlots; ++slot)
        for (const auto* id : midiCtrlGroupIds)
            writeSlot (id, slot);
}
