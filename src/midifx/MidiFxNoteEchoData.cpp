/*
 * Binds the echo's settings, its single modulation slots and the eight steps to 39 parameter ids,
 * and saves all but the on switch to the state tree. The constructor gives the step arrays their
 * start values; initialise then creates the tree and the bindings that writeToTree needs.
 */
#include "midifx/MidiFxNoteEchoData.h"

MidiFxNoteEchoData::MidiFxNoteEchoData()
{
    // The header gives these three arrays no start values, so each step is set here: on, velocity
    // 1, shift 0.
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

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_necho_onoff", B::toggle (on));

        // One slot each, stored as plain fields: nothing derives a mod-active flag from them. The
        // delay's source id really is spelled "delayt".
        bindings.add ("fx_necho_delay_stime", B::real (stime));
        bindings.add ("fx_necho_delayt_modsrc1", B::integer (stimeSource));
        // The depth id keeps the spelling "delay", so source and depth of this slot have no common
        // base name.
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

        // Three separate loops group the ids by kind: eight velocities, eight switches, then eight
        // shifts. Merging them into one loop would change the model's fixed id order.
        for (int k = 1; k <= numSteps; ++k)
            bindings.add ("fx_necho_stepvel" + juce::String (k), B::real (stepVel[(size_t) k - 1]));

        for (int k = 1; k <= numSteps; ++k)
            bindings.add ("fx_necho_steponoff" + juce::String (k), B::toggle (stepOn[(size_t) k - 1]));

        for (int k = 1; k <= numSteps; ++k)
            bindings.add ("fx_necho_stepshift" + juce::String (k), B::real (stepShift[(size_t) k - 1]));

        // These two come after the steps although they belong to the delay; their place is part of
        // the id order as well.
        bindings.add ("fx_necho_delay_ftime", B::real (ftime));
        bindings.add ("fx_necho_delay_sync", B::toggle (sync));
    });
}

void MidiFxNoteEchoData::updateModActiveFlags (int) {}

void MidiFxNoteEchoData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    // Both delay times are saved whatever sync says, so the one not in use keeps its value too.
    for (const auto* id : { "fx_necho_delay_stime", "fx_necho_delay_ftime", "fx_necho_delay_sync",
                            "fx_necho_offset", "fx_necho_repeat", "fx_necho_pitch" })
        writeBound (id);

    // Goes step by step, unlike the binding order: stepvel1, steponoff1, stepshift1, then step 2.
    // Tree properties are found by name, so the order does not matter here.
    for (int k = 1; k <= numSteps; ++k)
        for (const auto* id : { "fx_necho_stepvel", "fx_necho_steponoff", "fx_necho_stepshift" })
            writeBound (id + juce::String (k));

    // writeSlot cannot serve the delay: it builds both ids from one base, and neither
    // "fx_necho_delay" nor "fx_necho_delayt" has both a bound source and a bound depth.
    for (const auto* id : { "fx_necho_delayt_modsrc1", "fx_necho_delay_moddep1", "fx_necho_offset_modsrc1", "fx_necho_offset_moddep1",
                            "fx_necho_repeat_modsrc1", "fx_necho_repeat_moddep1", "fx_necho_pitch_modsrc1", "fx_necho_pitch_moddep1" })
        writeBound (id);
}
