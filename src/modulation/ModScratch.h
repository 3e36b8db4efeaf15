#pragma once

#include <vector>

#include <juce_dsp/juce_dsp.h>

/** Work memory of the modulators: channels that a call writes before it reads them and that
    hold nothing from one block to the next (phases, cycle positions, a block nobody reads).

    The engines of one modulation handler run one after another on its audio thread, so they all
    share the handler's scratch instead of each holding buffers of the largest block; an engine
    used on its own keeps one of its own. Each engine asks for what it needs when it is prepared,
    and the scratch only grows to the largest request.
    reserve and release allocate (message thread); the channel accessors run on the audio thread. */
class ModScratch
{
public:
    /** How many channels of each sample type a user writes at once. */
    struct Needs
    {
        int floatChannels = 0;
        int doubleChannels = 0;
    };

    /** Grows to at least needs channels of blockSize samples each (never shrinks; a later request
        for less keeps what an earlier one asked for). Every channel reads 0 after a growth. */
    void reserve (Needs needs, int blockSize);

    /** Frees everything, so that the next requests size the scratch anew. */
    void release();

    /** Samples per channel. */
    int getBlockSize() const noexcept { return blockSize; }

    Needs getSize() const noexcept { return size; }

    /** A float channel of getBlockSize() samples; channel must be below the size reserved. */
    float* floats (int channel) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, size.floatChannels));
        return floatData.data() + (size_t) channel * (size_t) blockSize;
    }

    /** A double channel of getBlockSize() samples; channel must be below the size reserved. */
    double* doubles (int channel) noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, size.doubleChannels));
        return doubleData.data() + (size_t) channel * (size_t) blockSize;
    }

private:
    std::vector<float> floatData;
    std::vector<double> doubleData;
    Needs size;
    int blockSize = 0;
};
