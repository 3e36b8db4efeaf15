#include "midifx/MidiFxNoteEchoData.h"

#include "common/ParamStores.h"

// Index layout of the id list.
static constexpr int firstStepVelIndex = 13;
static constexpr int firstStepOnIndex = firstStepVelIndex + MidiFxNoteEchoData::numSteps;
static constexpr int firstStepShiftIndex = firstStepOnIndex + MidiFxNoteEchoData::numSteps;
static constexpr int ftimeIndex = firstStepShiftIndex + MidiFxNoteEchoData::numSteps;
static constexpr int syncIndex = ftimeIndex + 1;

MidiFxNoteEchoData::MidiFxNoteEchoData()
{
    for (size_t s = 0; s < (size_t) numSteps; ++s)
    {
        stepVel[s].store (1.0f);
        stepOn[s].store (true);
        stepShift[s].store (0.0f);
    }
}

void MidiFxNoteEchoData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::NoteEcho) };

    // The delay's source id really is spelled "delayt".
    juce::StringArray ids { "fx_necho_onoff",
                            "fx_necho_delay_stime", "fx_necho_delayt_modsrc1", "fx_necho_delay_moddep1",
                            "fx_necho_offset", "fx_necho_offset_modsrc1", "fx_necho_offset_moddep1",
                            "fx_necho_repeat", "fx_necho_repeat_modsrc1", "fx_necho_repeat_moddep1",
                            "fx_necho_pitch", "fx_necho_pitch_modsrc1", "fx_necho_pitch_moddep1" };

    for (auto* name : { "fx_necho_stepvel", "fx_necho_steponoff", "fx_necho_stepshift" })
        for (int k = 1; k <= numSteps; ++k)
            ids.add (name + juce::String (k));

    ids.add ("fx_necho_delay_ftime");
    ids.add ("fx_necho_delay_sync");

    resetIdsAndTree (ids, treeType);
}

void MidiFxNoteEchoData::setParameter (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: ParamStores::storeSwitch (on, value); return;
        case 1: ParamStores::storeFloat (stime, value); return;
        case 2: ParamStores::storeInt (stimeSource, value); return;
        case 3: ParamStores::storeFloat (stimeDepth, value); return;
        case 4: ParamStores::storeFloat (offset, value); return;
        case 5: ParamStores::storeInt (offsetSource, value); return;
        case 6: ParamStores::storeFloat (offsetDepth, value); return;
        case 7: ParamStores::storeFloat (repeat, value); return;
        case 8: ParamStores::storeInt (repeatSource, value); return;
        case 9: ParamStores::storeFloat (repeatDepth, value); return;
        case 10: ParamStores::storeFloat (pitch, value); return;
        case 11: ParamStores::storeInt (pitchSource, value); return;
        case 12: ParamStores::storeFloat (pitchDepth, value); return;
        case ftimeIndex: ParamStores::storeFloat (ftime, value); return;
        case syncIndex: ParamStores::storeSwitch (sync, value); return;
        default: break;
    }

    if (index >= firstStepVelIndex && index < firstStepOnIndex)
        ParamStores::storeFloat (stepVel[(size_t) (index - firstStepVelIndex)], value);
    else if (index >= firstStepOnIndex && index < firstStepShiftIndex)
        ParamStores::storeSwitch (stepOn[(size_t) (index - firstStepOnIndex)], value);
    else if (index >= firstStepShiftIndex && index < ftimeIndex)
        ParamStores::storeFloat (stepShift[(size_t) (index - firstStepShiftIndex)], value);
}

void MidiFxNoteEchoData::updateModActiveFlags (int) {}

void MidiFxNoteEchoData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeDouble ("fx_necho_delay_stime", stime.load());
    writeDouble ("fx_necho_delay_ftime", ftime.load());
    writeBool ("fx_necho_delay_sync", sync.load());
    writeDouble ("fx_necho_offset", offset.load());
    writeDouble ("fx_necho_repeat", repeat.load());
    writeDouble ("fx_necho_pitch", pitch.load());

    for (int k = 0; k < numSteps; ++k)
    {
        const auto n = juce::String (k + 1);
        const auto s = (size_t) k;
        writeDouble ("fx_necho_stepvel" + n, stepVel[s].load());
        writeBool ("fx_necho_steponoff" + n, stepOn[s].load());
        writeDouble ("fx_necho_stepshift" + n, stepShift[s].load());
    }

    writeInt ("fx_necho_delayt_modsrc1", stimeSource.load());
    writeDouble ("fx_necho_delay_moddep1", stimeDepth.load());
    writeInt ("fx_necho_offset_modsrc1", offsetSource.load());
    writeDouble ("fx_necho_offset_moddep1", offsetDepth.load());
    writeInt ("fx_necho_repeat_modsrc1", repeatSource.load());
    writeDouble ("fx_necho_repeat_moddep1", repeatDepth.load());
    writeInt ("fx_necho_pitch_modsrc1", pitchSource.load());
    writeDouble ("fx_necho_pitch_moddep1", pitchDepth.load());
}
