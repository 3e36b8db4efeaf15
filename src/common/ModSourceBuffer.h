#pragma once

#include <juce_dsp/juce_dsp.h>

/** The block's modulation-source signals, values 0..1: channels 0..3 are modulation
    units 1..4, channels 4..11 macros 1..8. A slot's source index s (1..12) reads
    channel s - 1; 0 means no source.

    Owned by the main engine; prepare() allocates on the message thread, everything else
    runs on the audio thread within one block call and allocates nothing.
*/
class ModSourceBuffer
{
public:
    static constexpr int numChannels = 12;
    static constexpr int numUnitChannels = 4;
    static constexpr int firstMacroChannel = 4;
    static constexpr int numMacroChannels = 8;

    /** Sizes the buffer for the largest block and clears it. */
    void prepare (int maximumBlockSize);

    int getMaximumBlockSize() const noexcept { return buffer.getNumSamples(); }

    /** A view of all 12 channels over the first numSamples samples (clamped to the prepared size). */
    juce::dsp::AudioBlock<float> getBlock (int numSamples) noexcept;

    /** A view of all 12 channels over the whole prepared length. */
    juce::dsp::AudioBlock<float> getBlock() noexcept;

    juce::AudioBuffer<float>& getBuffer() noexcept { return buffer; }

    /** The channel a 1-based source index reads, or -1 for "no source" / out of range. */
    static int channelForSource (int source) noexcept
    {
        return (source >= 1 && source <= numChannels) ? source - 1 : -1;
    }

private:
    juce::AudioBuffer<float> buffer { numChannels, 0 };
};
