#include "midifx/MidiFxMidiCtrlData.h"

static constexpr const char* midiCtrlGroupIds[] = { "fx_midictrl_mw", "fx_midictrl_at", "fx_midictrl_pb" };
static constexpr int numMidiCtrlGroups = 3;

void MidiFxMidiCtrlData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::MidiCtrl) };

    using B = ParamBinding;

    resetBindingsAndTree (treeType);
    bindings.add ("fx_midictrl_onoff", B::toggle (on));
    bindGroup ("fx_midictrl_mw", mw);
    bindings.add ("fx_midictrl_mwmin", B::real (mwMin));
    bindings.add ("fx_midictrl_mwmax", B::real (mwMax));
    bindGroup ("fx_midictrl_at", at);
    bindings.add ("fx_midictrl_atmin", B::real (atMin));
    bindings.add ("fx_midictrl_atmax", B::real (atMax));
    bindGroup ("fx_midictrl_pb", pb);
    bindings.add ("fx_midictrl_pbmax", B::real (pbMax));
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
