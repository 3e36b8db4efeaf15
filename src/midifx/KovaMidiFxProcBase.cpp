/*
 * Gives the note effects their shared arithmetic and do-nothing defaults for both processing
 * calls, so an effect overrides just what it needs. Modulation sums come from depthCurves, and the
 * step helpers turn an amount into a limited whole number.
 */
#include "midifx/KovaMidiFxProcBase.h"

#include <cmath>

void KovaMidiFxProcBase::processNotes (const MidiFxContext&, MidiFxResult&) noexcept
{
}

void KovaMidiFxProcBase::processNoteOffs (juce::MidiBuffer&,
                                          std::vector<NoteOffEvent>&,
                                          std::vector<EchoNoteOff>&,
                                          int,
                                          int) noexcept
{
}

float KovaMidiFxProcBase::modulationAmount (ModSourceView modBlock,
                                            int source1, float depth1,
                                            int source2, float depth2,
                                            int sampleIndex) const noexcept
{
    return (float) depthCurves->modulationSum (modBlock, source1, depth1, source2, depth2, sampleIndex);
}

float KovaMidiFxProcBase::slotAmount (const ModulatableValue& v, ModSourceView modBlock, int sampleIndex) const noexcept
{
    return modulationAmount (modBlock, v.source[0].load(), v.depth[0].load(), v.source[1].load(), v.depth[1].load(), sampleIndex);
}

// Takes the first offset above 0 in list order, held inside the block: offset 600 in 512 samples
// gives 511. Without one, -1 asks for the block maximum.
int KovaMidiFxProcBase::modulationIndex (const std::vector<NoteEvent>& noteEvents, int numSamples) noexcept
{
    // A note at sample 0 does not count: the block maximum serves it as well.
    for (const auto& e : noteEvents)
        if (e.sampleOffset > 0)
            return juce::jmin (e.sampleOffset, numSamples - 1);

    return -1;
}

int KovaMidiFxProcBase::wholeSteps (float amount, int limit) noexcept
{
    if (std::isnan (amount))
        return 0;

    // Limiting before the cast keeps large amounts within int; the cast truncates toward zero, so
    // -1.7 gives -1.
    return (int) juce::jlimit ((float) -limit, (float) limit, amount);
}

int KovaMidiFxProcBase::modulatedSteps (float amount, float modulation, float spread, int limit) noexcept
{
    // Floors before limiting: modulation -0.5 with spread 4.5 and amount 0 is -2.25, then -3, then
    // -2 at a limit of 2.
    return wholeSteps (std::floor (modulation * spread + amount), limit);
}

bool KovaMidiFxProcBase::addFxNote (std::vector<FxNote>& list, const FxNote& note) noexcept
{
    // A full list drops the note and reports false to the caller.
    if ((int) list.size() >= maxFxNotesPerBlock)
        return false;

    list.push_back (note);
    return true;
}
