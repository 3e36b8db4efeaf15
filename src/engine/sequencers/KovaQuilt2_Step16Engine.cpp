/*
 * Picks the next of sixteen steps from a queue and lets the action stored for it decide whether it
 * plays, is passed over, turns the order round or splits into parts. nextPlayStep refills and
 * searches the queue; takeFront consumes the front entry and, for a step that plays, leaves
 * subSteps set up or cleared. The base class takes pending repetitions from subSteps itself, so
 * the queue stands still while a step repeats.
 */
#include "engine/sequencers/KovaQuilt2_Step16Engine.h"

namespace
{
    constexpr int partCounts[] = { 2, 3, 4 };
}

KovaQuilt2_Step16Engine::Action KovaQuilt2_Step16Engine::actionOf (const Step16Snapshot& snap, int step) noexcept
{
    const auto a = snap.stepAction[(size_t) step].load();
    return a >= 0 && a <= (int) Action::resetOrder ? (Action) a : Action::normal;
}

void KovaQuilt2_Step16Engine::reset()
{
    subSteps.clear();
    reversing = false;
    forwardList.clear();
}

const Step16Snapshot& KovaQuilt2_Step16Engine::snapshotOf (const SeqStepContext& context) const noexcept
{
    return params.snapshots[(size_t) juce::jlimit (0, Step16Params::numSnapshots - 1, context.snapshot)];
}

bool KovaQuilt2_Step16Engine::divisionSounds (const SeqStepContext& context, int step) noexcept
{
    // nextFloat is at least 0 and below 1, so with the strict comparison probability 0 fails every
    // draw, 1 passes every draw and a stored NaN fails.
    return (double) snapshotOf (context).probability[(size_t) step].load() > (double) random.nextFloat();
}

bool KovaQuilt2_Step16Engine::isMuted (const SeqStepContext& context, int step) const noexcept
{
    return actionOf (snapshotOf (context), step) == Action::mute;
}

NoteEvent KovaQuilt2_Step16Engine::makeNoteEvent (const SeqStepContext& context, int step, double samplesPerTick,
                                                  int sampleOffset, SeqStepResult& result) noexcept
{
    const auto& snap = snapshotOf (context);
    const auto probability = isValidStep (step) ? snap.probability[(size_t) step].load() : 0.0f;
    return makeSplitNote (snap, context, step, true, probability, false, samplesPerTick, sampleOffset, result);
}

int KovaQuilt2_Step16Engine::nextPlayStep (const SeqStepContext& context) noexcept
{
    const auto& snap = snapshotOf (context);

    // Some step must have an action other than Skip and Reset, or the search ends here with the
    // queue untouched. Mute counts as playable, since a muted step still takes its turn.
    for (int s = 0; s < numSteps; ++s)
    {
        if (const auto a = actionOf (snap, s); a != Action::skip && a != Action::resetOrder)
            break;

        if (s == numSteps - 1)
            return noStep;
    }

    for (int pass = 0; pass < maxPasses; ++pass)
    {
        if (forwardList.isEmpty())
        {
            forwardList.fillAscending (0, numSteps);
            reversing = false;
        }

        const auto e = forwardList.front();

        if (takeFront (snap, context))
            return e;
    }

    return noStep;
}

bool KovaQuilt2_Step16Engine::takeFront (const Step16Snapshot& snap, const SeqStepContext& context) noexcept
{
    const auto e = forwardList.front();
    const auto action = actionOf (snap, e);

    switch (action)
    {
        case Action::skip:
            forwardList.pop();
            return false;

        case Action::resetOrder:
            forwardList.clear(); // the next pass starts again at step 1
            return false;

        case Action::reverse:
            // With e = 5 the queue becomes 4, 3, 2, 1; once it is empty, the refill starts at 0
            // and sets reversing back to false. Another Reverse step met on the way back plays as
            // Normal instead of turning again.
            if (! reversing)
            {
                // The way back: e-1 .. 1, then the refilled list from step 1. The step itself
                // plays as Normal, so a division still pending ends here.
                forwardList.fillDescending (e - 1, e - 1);
                reversing = true;
                subSteps.clear();
                return true;
            }

            break;

        case Action::times2:
        case Action::times3:
        case Action::times4:
            // The action value less one picks the count: times3 is 2, so partCounts[1] gives 3.
            subSteps.setUp (e, partCounts[(int) action - 1], snap.divideRepeat[(size_t) e].load() >= 1,
                            context.sampleOffset, context.samplesPerTick, context.stepTicks, context.numSamples);
            forwardList.pop();
            return true;

        case Action::normal:
        case Action::mute:
            break;
    }

    subSteps.clear();
    forwardList.pop();
    return true;
}
