/*
 * Turns each step call into one event, along one of two paths that share subSteps. A boundary
 * plays a pending repetition or asks the derived engine for a new step, which sets up or clears
 * subSteps. A call between boundaries only advances a divided step and sounds the part that falls
 * due. Notes come from the derived makeNoteEvent, which can hand over to makeSplitNote for length,
 * tie and probability.
 */
#include "engine/sequencers/KovaSubStepSeqEngine.h"

using namespace SeqEngineRules;

void KovaSubStepSeqEngine::step (const SeqStepContext& context, SeqStepResult& result)
{
    beginModulation (context.numSamples);

    if (context.trigger)
        stepOnBoundary (context, result);
    else
        stepBetweenBoundaries (context, result);
}

void KovaSubStepSeqEngine::stepOnBoundary (const SeqStepContext& context, SeqStepResult& result)
{
    // Has to come before the repetition check: the restart clears the sub-steps, so a step still
    // repeating is dropped and the order begins afresh on this boundary.
    if (restartDue (context))
        reset();

    if (subSteps.isRepeating())
    {
        playChosen (context, subSteps.takeRepetition(), result);
        return;
    }

    const auto chosen = nextPlayStep (context);

    // A boundary that finds no step still drops the parts of the step before.
    if (chosen < 0)
        subSteps.clear();

    // A failed test silences every part of a divided step.
    if (subSteps.isDividing() && isValidStep (chosen) && ! divisionSounds (context, chosen))
    {
        result.stepDisplay = chosen;
        subSteps.clear();
        appendRest (result);
        return;
    }

    // A step just set up to repeat plays its first repetition here; later ones are taken at the
    // top of this method, without asking for a new step.
    playChosen (context, subSteps.isRepeating() ? subSteps.takeRepetition() : chosen, result);
}

void KovaSubStepSeqEngine::playChosen (const SeqStepContext& context, int chosen, SeqStepResult& result)
{
    result.stepDisplay = chosen;

    if (! isValidStep (chosen))
    {
        appendRest (result);
        return;
    }

    // Division is looked at before mute, so isMuted is asked only for steps that are undivided or
    // repeating.
    if (subSteps.isDividing())
    {
        if (subSteps.nextPartIsOn())
        {
            result.out.push_back (makeNoteEvent (context, chosen, context.samplesPerTick * subSteps.getFactor(),
                                                 context.sampleOffset, result));
            return;
        }

        subSteps.dropPart();
    }
    else if (! isMuted (context, chosen))
    {
        result.out.push_back (makeNoteEvent (context, chosen, context.samplesPerTick, context.sampleOffset, result));
        return;
    }
    else if (subSteps.isRepeating())
    {
        // A repetition muted on the way still counts, or the step would repeat for ever.
        subSteps.dropPart();
    }

    appendRest (result);
}

void KovaSubStepSeqEngine::stepBetweenBoundaries (const SeqStepContext& context, SeqStepResult& result)
{
    if (subSteps.isDividing())
    {
        result.noAdvance = true;
        // A negative offset means that no part falls due in this block; noAdvance is set either
        // way.
        const auto offset = subSteps.advance (context.numSamples);

        if (offset >= 0)
        {
            result.sampleOffset = offset;
            result.out.push_back (makeNoteEvent (context, subSteps.getStep(), context.samplesPerTick * subSteps.getFactor(),
                                                 offset, result));
            return;
        }
    }

    appendRest (result);
}

NoteEvent KovaSubStepSeqEngine::makeSplitNote (const StepVoiceSnapshot& snap, const SeqStepContext& context, int step,
                                               bool canSound, float probability, bool slide, double samplesPerTick,
                                               int sampleOffset, SeqStepResult& result) noexcept
{
    const auto split = subSteps.hasPendingParts();

    if (! isValidStep (step))
    {
        if (split)
            subSteps.dropPart();

        return {};
    }

    const auto sounds = canSound && (subSteps.isDividing() || (double) probability > (double) random.nextFloat());
    const auto voice = voiceOf (snap, step, context.ctrl, sampleOffset);

    bool tie = slide;
    // An undivided slid step ignores its gate: samplesPerTick 100 and stepTicks 6 give 100 x 6 x
    // 1.25 = 750 samples. The length is taken before the test of sounds, so a part that fails its
    // draw still goes through subStepLength.
    const auto length = split ? subSteps.subStepLength (samplesPerTick, context.stepTicks, voice.gate, tie)
                              : gateLength (samplesPerTick, context.stepTicks, tie ? slideGate : voice.gate);

    if (! sounds)
        return {};

    const auto event = noteOrRest (sampleOffset, tie, length, voice.velocity, stepNote (voice.pitch, voice.octave, voice.pitchShift));

    if (! event.isRest())
        result.trigger = true;

    return event;
}
