/*
 * Chooses the next step within the play window, divides it into parts and makes the notes.
 * nextPlayStep() gives the window order a test that turns down skipped steps and, on accepting
 * one, lays out its parts in subSteps. divisionSounds() and makeNoteEvent() read the snapshot
 * afresh, so an edit made between calls shows in the next one.
 */
#include "engine/sequencers/KovaQuilt2_M5816Engine.h"

#include <cstdlib>
#include <iterator>

namespace
{
    // Parts of stepCount 0..6; negative counts repeat.
    constexpr int stepCountTable[] = { 4, 3, 2, 1, -2, -3, -4 };
    constexpr PlayWindowOrder::Limits m5816Limits { 128, false };
}

int KovaQuilt2_M5816Engine::partsOf (int stepCount) noexcept
{
    // Stored 0 gives 4 parts, 3 gives 1 and 5 gives -3; a count outside the table leaves the step
    // undivided.
    return stepCount >= 0 && stepCount < (int) std::size (stepCountTable) ? stepCountTable[stepCount] : 1;
}

void KovaQuilt2_M5816Engine::reset()
{
    subSteps.clear();
    order.restart();
}

const M5816Snapshot& KovaQuilt2_M5816Engine::snapshotOf (const SeqStepContext& context) const noexcept
{
    return params.snapshots[(size_t) juce::jlimit (0, M5816Params::numSnapshots - 1, context.snapshot)];
}

bool KovaQuilt2_M5816Engine::isSkipped (const M5816Snapshot& snap, int step) noexcept
{
    return snap.skip[(size_t) step].load() > ParamStores::switchThreshold;
}

int KovaQuilt2_M5816Engine::nextPlayStep (const SeqStepContext& context) noexcept
{
    const auto& snap = snapshotOf (context);
    const auto sample = context.sampleOffset;
    const auto window = PlayWindowOrder::modulateWindow (context.ctrl, [this, sample] (const ModulatableValue& v, double span, double lo, double hi)
                                                     { return modulatedRounded (v, sample, span, lo, hi); });

    // A window that is all skipped finds nothing, and the lists do not move.
    bool allSkipped = true;

    // The window may run past the last step: start 14 with count 4 checks 14, 15, 0 and 1.
    for (int i = 0; i < window.count && allSkipped; ++i)
        allSkipped = snap.skip[(size_t) ((window.start + i) % numSteps)].load() >= ParamStores::switchThreshold;

    if (allSkipped)
        return noStep;

    return order.nextPlayStep (window, m5816Limits, random, [&] (int candidate)
    {
        if (isSkipped (snap, candidate))
            return false;

        // Done inside the test so that the parts belong to the accepted step; a search that
        // accepts none leaves subSteps as it was.
        setUpSubSteps (snap, candidate, context);
        return true;
    });
}

void KovaQuilt2_M5816Engine::setUpSubSteps (const M5816Snapshot& snap, int step, const SeqStepContext& context) noexcept
{
    const auto s = (size_t) step;
    const auto parts = partsOf (snap.stepCount[s].load());

    if (parts == 1)
    {
        subSteps.clear();
        return;
    }

    const auto count = std::abs (parts);
    subSteps.setUp (step, count, parts < 0, context.sampleOffset, context.samplesPerTick, context.stepTicks, context.numSamples);

    for (int i = 0; i < count; ++i)
    {
        auto& entry = subSteps.entry (i);
        entry.on = snap.partOn[s][(size_t) i].load();
        // The last part has none after it to join, so its connect flag stays off. With three
        // parts, connects on 0 and 1 leave part 0 alone able to sound.
        entry.connect = i < count - 1 && snap.partConnect[s][(size_t) i].load();
    }

    // A joined part does not sound on its own: its length goes to the part before it.
    for (int i = 0; i < count - 1; ++i)
        if (subSteps.entry (i).connect)
            subSteps.entry (i + 1).on = false;
}

bool KovaQuilt2_M5816Engine::divisionSounds (const SeqStepContext& context, int step) noexcept
{
    const auto& snap = snapshotOf (context);
    // An off step takes no draw. The draw stays below 1, so probability 1 passes and 0 does not;
    // step must be a valid index here.
    return snap.on[(size_t) step].load() > ParamStores::switchThreshold
           && (double) snap.probability[(size_t) step].load() > (double) random.nextFloat();
}

NoteEvent KovaQuilt2_M5816Engine::makeNoteEvent (const SeqStepContext& context, int step, double samplesPerTick,
                                                 int sampleOffset, SeqStepResult& result) noexcept
{
    const auto& snap = snapshotOf (context);
    // An invalid step reads none of the arrays and goes on as off, with probability 0 and no
    // slide.
    const auto valid = isValidStep (step);
    const auto on = valid && snap.on[(size_t) step].load() > ParamStores::switchThreshold;
    const auto probability = valid ? snap.probability[(size_t) step].load() : 0.0f;
    const auto slide = valid && snap.slide[(size_t) step].load() > ParamStores::switchThreshold;
    return makeSplitNote (snap, context, step, on, probability, slide, samplesPerTick, sampleOffset, result);
}
