#include "midifx/MidiFxMidiCtrlData.h"

#include "common/ParamStores.h"

static constexpr const char* midiCtrlGroupIds[] = { "fx_midictrl_mw", "fx_midictrl_at", "fx_midictrl_pb" };
static constexpr int numMidiCtrlGroups = 3;

// First index of each group's five ids; the min/max ids sit between the groups.
static constexpr int groupStart[] = { 1, 8, 15 };

void MidiFxMidiCtrlData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::MidiCtrl) };

    juce::StringArray ids { "fx_midictrl_onoff" };

    ids.addArray (groupIds ("fx_midictrl_mw"));
    ids.addArray ({ "fx_midictrl_mwmin", "fx_midictrl_mwmax" });
    ids.addArray (groupIds ("fx_midictrl_at"));
    ids.addArray ({ "fx_midictrl_atmin", "fx_midictrl_atmax" });
    ids.addArray (groupIds ("fx_midictrl_pb"));
    ids.add ("fx_midictrl_pbmax");

    resetIdsAndTree (ids, treeType);
}

ModulatableValue& MidiFxMidiCtrlData::groupAt (int group) noexcept
{
    switch (group)
    {
        case atGroup: return at;
        case pbGroup: return pb;
        default: return mw;
    }
}

void MidiFxMidiCtrlData::setParameter (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: ParamStores::storeSwitch (on, value); return;
        case 6: ParamStores::storeFloat (mwMin, value); return;
        case 7: ParamStores::storeFloat (mwMax, value); return;
        case 13: ParamStores::storeFloat (atMin, value); return;
        case 14: ParamStores::storeFloat (atMax, value); return;
        case 20: ParamStores::storeFloat (pbMax, value); return;
        default: break;
    }

    for (int g = 0; g < numMidiCtrlGroups; ++g)
    {
        const auto offset = index - groupStart[g];

        if (offset >= 0 && offset < groupIdCount)
        {
            if (storeGroupField (groupAt (g), offset, value))
                updateModActiveFlags (g);

            return;
        }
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

    writeDouble ("fx_midictrl_mw", mw.value.load());
    writeDouble ("fx_midictrl_mwmin", mwMin.load());
    writeDouble ("fx_midictrl_mwmax", mwMax.load());
    writeDouble ("fx_midictrl_at", at.value.load());
    writeDouble ("fx_midictrl_atmin", atMin.load());
    writeDouble ("fx_midictrl_atmax", atMax.load());
    writeDouble ("fx_midictrl_pb", pb.value.load());
    writeDouble ("fx_midictrl_pbmax", pbMax.load());

    for (int slot = 0; slot < 2; ++slot)
        for (int g = 0; g < numMidiCtrlGroups; ++g)
            writeGroupSlot (midiCtrlGroupIds[g], groupAt (g), slot);
}
