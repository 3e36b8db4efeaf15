/*
 * Picks one of the sixteen steps per trigger and turns it into a note or a rest. step() cuts the
 * modulation view to the block, asks the window order for a step, lets stepSounds() draw against
 * its probability and has makeNote() build the event. The order's lists and the random generator
 * carry over from call to call, so earlier draws shape later choices.
 */
#include "engine/sequencers/KovaQuilt2_AcidEngine.h"

using namespace SeqEngineRules;

void KovaQuilt2_AcidEngine::step (const SeqStepContext& context, SeqStepResult& result)
{
    if (! context.trigger)
    {
        appendRest (result);
        return;
    }

    if (restartDue (context))
        order.restart();

    // Comes before the window, the probability and the note, which all read their modulation
    // through this view.
    beginModulation (context.numSamples);
    const auto sample = context.sampleOffset;
    const auto& snap = params.snapshots[(size_t) juce::jlimit (0, AcidParams::numSnapshots - 1, context.snapshot)];

    const auto window = PlayWindowOrder::modulateWindow (context.ctrl, [this, sample] (const ModulatableValue& v, double span, double lo, double hi)
                                                     { return modulatedRounded (v, sample, span, lo, hi); });
    const auto chosen = order.nextPlayStep (window, {}, random, [] (int) { return true; });
    result.stepDisplay = chosen;

    // The test for -1 comes first because chosen indexes the snapshot; the on flag precedes the
    // draw, so a step switched off takes none.
    if (chosen >= 0 && snap.on[(size_t) chosen].load() && stepSounds (snap, chosen, sample))
        result.out.push_back (makeNote (snap, chosen, context));
    else
        appendRest (result);
}

bool KovaQuilt2_AcidEngine::stepSounds (const AcidSnapshot& snap, int step, int sample) noexcept
{
    // A modulated probability is rounded to 0 or 1; a certain step takes no draw.
    const auto p = modulatedRounded (snap.probability[(size_t) step], sample, 1.0, 0.0, 1.0);
    // The draw stays below 1 and the comparison is strict, so p = 0 cannot pass, and a stored 0.3
    // passes for draws below 0.3.
    return p >= 1.0 || p > (double) random.nextFloat();
}

NoteEvent KovaQuilt2_AcidEngine::makeNote (const AcidSnapshot& snap, int step, const SeqStepContext& context) const noexcept
{
    const auto s = (size_t) step;
    const auto sample = context.sampleOffset;
    const auto& ctrl = context.ctrl;

    const auto velocity = modulated (ctrl[SeqCtrlGroup::velo], sample, 1.0, 0.0, 1.0);
    const auto gate = modulated (ctrl[SeqCtrlGroup::gate], sample, 1.0, 0.0, 1.0);
    const auto accentAmount = modulated (ctrl[SeqCtrlGroup::acc], sample, 1.0, 0.0, 1.0);
    const auto pitchShift = modulatedRounded (ctrl[SeqCtrlGroup::pShift], sample, 24.0, -24.0, 24.0);
    const auto pitch = modulatedRounded (snap.pitch[s], sample, 12.0, 0.0, 12.0);
    const auto octave = modulatedRounded (snap.octave[s], sample, 4.0, -2.0, 2.0);

    // Accent and slide are switches: the stored value decides 0 or 1, modulation may flip it.
    const auto asSwitch = [this, sample] (const ModulatableValue& v)
    {
        const auto on = v.value.load() > ParamStores::switchThreshold ? 1.0 : 0.0;
        // An amount of -0.6 on a switch that is on gives 0.4, which rounds to off.
        return v.modActive.load() ? roundedInto (on + amount (v, sample), 0.0, 1.0) : on;
    };

    const auto accented = asSwitch (snap.accent[s]) > 0.5;
    const auto slid = asSwitch (snap.slide[s]) > 0.5;

    // Accent closes part of the gap to full velocity: velocity 0.6 with amount 0.5 gives 0.4 x 0.5
    // + 0.6 = 0.8.
    const auto noteVelocity = accented ? (1.0 - velocity) * accentAmount + velocity : velocity;
    const auto length = gateLength (context.samplesPerTick, context.stepTicks, slid ? slideGate : gate);
    const auto note = juce::jlimit (0, 127, stepNote (pitch, octave, pitchShift));
    return noteOrRest (context.sampleOffset, slid, length, noteVelocity, note);
}
