#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

class ModSourceBuffer;

/** What makes a source channel's values when a reader first asks for them in a block. */
class ModSourceRenderer
{
public:
    virtual ~ModSourceRenderer() = default;

    /** Sets the channel constant or fills it for the current block. [audio thread] */
    virtual void renderSource (ModSourceBuffer& sources, int channel) noexcept = 0;
};

/** The block's modulation-source signals, values 0..1: channels 0..3 are modulation
    units 1..4, channels 4..11 macros 1..8. A slot's source index s (1..12) reads
    channel s - 1; 0 means no source.

    A channel is made only when something reads it: the modulation handler begins each block
    with every channel pending, and the first read of a channel asks the handler to render it.
    A channel whose value does not change over the block is not filled: it holds one constant.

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

    //==============================================================================
    /** Starts a block of numSamples: every channel is pending until the renderer makes it. */
    void beginBlock (int numSamples, ModSourceRenderer& renderer) noexcept;

    /** Ends the block: channels that nobody read stay unmade. */
    void endBlock() noexcept;

    int getBlockLength() const noexcept { return blockLength; }

    /** Whether the channel still waits to be made in this block. */
    bool isPending (int channel) const noexcept { return states[(size_t) channel] == State::pending; }

    /** The channel holds value over the whole block. */
    void setConstant (int channel, float value) noexcept
    {
        states[(size_t) channel] = State::constant;
        constants[(size_t) channel] = value;
    }

    /** Marks the channel as filled per sample and returns where to write its block. */
    float* startFilling (int channel) noexcept
    {
        states[(size_t) channel] = State::filled;
        return buffer.getWritePointer (channel);
    }

    /** The channel's value at a sample of the block, made first if it is pending. */
    float valueAt (int channel, int index) noexcept;

    /** The channel's largest value over its first numSamples samples, made first if it is pending. */
    float highest (int channel, int numSamples) noexcept;

    /** What the channel held at a sample of the last block, without making it (0 for a channel
        nobody read); for tests and displays. */
    float getSample (int channel, int index) const noexcept;

    /** The channel to read for a 1-based source index, or -1 for "no source" / out of range. */
    static int channelForSource (int source) noexcept
    {
        return (source >= 1 && source <= numChannels) ? source - 1 : -1;
    }

private:
    enum class State : juce::uint8 { unmade, pending, constant, filled };

    void make (int channel) noexcept;

    juce::AudioBuffer<float> buffer { numChannels, 0 };
    std::array<State, numChannels> states {};
    std::array<float, numChannels> constants {};
    ModSourceRenderer* renderer = nullptr;
    int blockLength = 0;
};

/** What a reader of the sources sees: the sources of the current block (made as they are read)
    cut to a length, or a plain block of 12 channels that tests and tools fill themselves. */
class ModSourceView
{
public:
    ModSourceView() = default;

    /** A plain block: every channel holds the values written into it. */
    ModSourceView (juce::dsp::AudioBlock<float> block) noexcept : plain (block) {}

    /** The sources over their first numSamples samples (at most the prepared length). */
    ModSourceView (ModSourceBuffer& buffer, int numSamples) noexcept
        : sources (&buffer), length (juce::jlimit (0, buffer.getMaximumBlockSize(), numSamples)) {}

    size_t getNumSamples() const noexcept { return sources != nullptr ? (size_t) length : plain.getNumSamples(); }
    size_t getNumChannels() const noexcept { return sources != nullptr ? (size_t) ModSourceBuffer::numChannels : plain.getNumChannels(); }

    /** The first numSamples samples of this view. */
    ModSourceView upTo (int numSamples) const noexcept;

    /** A channel's value at a sample inside the view. */
    float valueAt (int channel, int index) const noexcept;

    /** A channel's largest value over the view. */
    float highest (int channel) const noexcept;

private:
    juce::dsp::AudioBlock<float> plain;
    ModSourceBuffer* sources = nullptr;
    int length = 0;
};
