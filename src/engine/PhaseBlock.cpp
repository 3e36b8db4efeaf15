/*
 * Sizes the one-channel buffer, zeroed and without reallocating when it already fits, and gives
 * out views clipped to it.
 */
#include "engine/PhaseBlock.h"

void PhaseBlock::prepare (int maxSamples)
{
    buffer.setSize (1, juce::jmax (0, maxSamples), false, true, true);
}

juce::dsp::AudioBlock<double> PhaseBlock::getView (int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, getCapacity(), numSamples);
    return juce::dsp::AudioBlock<double> (buffer).getSubBlock (0, n);
}
