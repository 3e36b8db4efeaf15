/*
 * Holds one block of modulation sources and makes a channel only when it is first read. beginBlock
 * marks the channels pending and keeps the renderer; valueAt and highest go through make, which
 * calls that renderer at most once per channel and block, until endBlock drops it. ModSourceView
 * offers the same reads over this buffer or a plain audio block.
 */
#include "common/ModSourceBuffer.h"

void ModSourceBuffer::prepare (int maximumBlockSize)
{
    // Sized here once: beginBlock and getBlock clamp a longer block to this length instead of
    // growing the buffer.
    buffer.setSize (numChannels, juce::jmax (0, maximumBlockSize), false, true, false);
    buffer.clear();
    states.fill (State::unmade);
    renderer = nullptr;
    blockLength = 0;
}

juce::dsp::AudioBlock<float> ModSourceBuffer::getBlock (int numSamples) noexcept
{
    jassert (numSamples <= buffer.getNumSamples());
    const auto n = (size_t) juce::jlimit (0, buffer.getNumSamples(), numSamples);
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, n);
}

juce::dsp::AudioBlock<float> ModSourceBuffer::getBlock() noexcept
{
    return juce::dsp::AudioBlock<float> (buffer);
}

void ModSourceBuffer::beginBlock (int numSamples, ModSourceRenderer& newRenderer) noexcept
{
    jassert (numSamples <= buffer.getNumSamples());
    blockLength = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    renderer = &newRenderer;
    states.fill (State::pending);
}

void ModSourceBuffer::endBlock() noexcept
{
    // A channel nobody read turns unmade and reads as 0 from now on, while a made one keeps its
    // values; neither can reach the renderer any more.
    for (auto& state : states)
        state = state == State::pending ? State::unmade : state;

    renderer = nullptr;
}

void ModSourceBuffer::make (int channel) noexcept
{
    if (states[(size_t) channel] != State::pending)
        return;

    // Whatever the renderer does, the channel is read as made from here on (0 if it wrote nothing).
    setConstant (channel, 0.0f);

    // The channel is no longer pending, so a renderer that reads it back gets a value instead of
    // calling itself again.
    if (renderer != nullptr)
        renderer->renderSource (*this, channel);
}

float ModSourceBuffer::valueAt (int channel, int index) noexcept
{
    jassert (juce::isPositiveAndBelow (channel, numChannels));
    make (channel);
    return getSample (channel, index);
}

float ModSourceBuffer::highest (int channel, int numSamples) noexcept
{
    jassert (juce::isPositiveAndBelow (channel, numChannels));
    make (channel);

    // Without per-sample data the channel has one value throughout, so sample 0 answers for any
    // numSamples, even 0.
    if (states[(size_t) channel] != State::filled)
        return getSample (channel, 0);

    // Samples past blockLength are not this block's: with a block of 64, asking for 128 scans 64.
    const auto n = juce::jlimit (0, blockLength, numSamples);
    return n > 0 ? juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (channel), n).getEnd() : 0.0f;
}

float ModSourceBuffer::getSample (int channel, int index) const noexcept
{
    jassert (juce::isPositiveAndBelow (channel, numChannels) && juce::isPositiveAndBelow (index, buffer.getNumSamples()));

    switch (states[(size_t) channel])
    {
        case State::constant: return constants[(size_t) channel];
        case State::filled:   return buffer.getSample (channel, index);
        case State::unmade:
        case State::pending:  break;
    }

    return 0.0f;
}

//==============================================================================
ModSourceView ModSourceView::upTo (int numSamples) const noexcept
{
    const auto n = juce::jlimit (0, (int) getNumSamples(), numSamples);

    // The shorter view shares the same sources, so a channel made through one view is not rendered
    // again for the other.
    if (sources != nullptr)
        return { *sources, n };

    return ModSourceView (plain.getSubBlock (0, (size_t) n));
}

float ModSourceView::valueAt (int channel, int index) const noexcept
{
    jassert (juce::isPositiveAndBelow (channel, (int) getNumChannels()) && juce::isPositiveAndBelow (index, (int) getNumSamples()));

    if (sources != nullptr)
        return sources->valueAt (channel, index);

    return plain.getSample (channel, index);
}

float ModSourceView::highest (int channel) const noexcept
{
    jassert (juce::isPositiveAndBelow (channel, (int) getNumChannels()));

    if (sources != nullptr)
        return sources->highest (channel, length);

    return juce::FloatVectorOperations::findMinAndMax (plain.getChannelPointer ((size_t) channel), (int) plain.getNumSamples()).getEnd();
}
