#include "common/ModSourceBuffer.h"

void ModSourceBuffer::prepare (int maximumBlockSize)
{
    buffer.setSize (numChannels, juce::jmax (0, maximumBlockSize), false, true, false);
    buffer.clear();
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
