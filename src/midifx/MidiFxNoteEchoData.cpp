#include "midifx/MidiFxNoteEchoData.h"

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
    using B = ParamBinding;
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::NoteEcho) };

    resetBindingsAndTree (treeType);
    bindings.add ("fx_necho_onoff", B::toggle (on));

    // One slot each, stored as plain fields: nothing derives a mod-active flag from them. The
    // delay's source id really is spelled "delayt".
    bindings.add ("fx_necho_delay_stime", B::real (stime));
    bindings.add ("fx_necho_delayt_modsrc1", B::integer (stimeSource));
    bindings.add ("fx_necho_delay_moddep1", B::real (stimeDepth));
    bindings.add ("fx_necho_offset", B::real (offset));
    bindings.add ("fx_necho_offset_modsrc1", B::integer (offsetSource));
    bindings.add ("fx_necho_offset_moddep1", B::real (offsetDepth));
    bindings.add ("fx_necho_repeat", B::real (repeat));
    bindings.add ("fx_necho_repeat_modsrc1", B::integer (repeatSource));
    bindings.add ("fx_necho_repeat_moddep1", B::real (repeatDepth));
    bindings.add ("fx_necho_pitch", B::real (pitch));
    bindings.add ("fx_necho_pitch_modsrc1", B::integer (pitchSource));
    bindings.add ("fx_necho_pitch_moddep1", B::real (pitchDepth));

    for (int k = 1; k <= numSteps; ++k)
        bindings.add ("fx_necho_stepvel" + juce::String (k), B::real (stepVel[(size_t) k - 1]));

    for (int k = 1; k <= numSteps; ++k)
        bindings.add ("fx_necho_steponoff" + juce::String (k), B::toggle (stepOn[(size_t) k - 1]));

    for (int k = 1; k <= numSteps; ++k)
        bindings.add ("fx_necho_stepshift" + juce::String (k), B::real (stepShift[(size_t) k - 1]));

    bindings.add ("fx_necho_delay_ftime", B::real (ftime));
    bindings.add ("fx_necho_delay_sync", B::toggle (sync));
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
