#pragma once

#include <juce_dsp/juce_dsp.h>

#include "common/KovaProcBase.h"

/** Fills the modulation source buffer once per block: channels 0-3 the modulation units,
    4-11 the macros. In this build the units are not yet running and every channel stays at 0:
    the handler is the buffer's only writer, so it clears each sample once and then only the part
    of a block that reaches past what it cleared before.
    [audio thread, except construction] */
class KovaQuilt2_ModHandler : public KovaProcBase
{
public:
    KovaQuilt2_ModHandler() = default;

    /** Forgets what it cleared: the buffer may have been made anew, even at the same address. */
    void prepare (const juce::dsp::ProcessSpec& newSetup) override
    {
        setup = newSetup;
        clearedFrom = nullptr;
        clearedSamples = 0;
    }

    void reset() override {}

    void setBpm (double) noexcept {}

    /** Writes numSamples values of every source channel into the view. */
    void renderBlock (juce::dsp::AudioBlock<float> sources, float position, bool playing,
                      int loopIndex, bool loopEndArmed, int numSamples) noexcept;

private:
    /** The first channel of the view last written, and how many of its samples hold zeros. */
    const float* clearedFrom = nullptr;
    int clearedSamples = 0;
};
