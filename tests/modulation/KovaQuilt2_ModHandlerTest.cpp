#include <gtest/gtest.h>

#include "common/ModSourceBuffer.h"
#include "modulation/KovaQuilt2_ModHandler.h"

// With no unit running the handler writes zeros, each sample once: a block reaching past what it
// cleared before clears the rest, and a buffer handed over after a prepare is cleared from its start.
namespace
{
bool allZero (juce::dsp::AudioBlock<float> block, int numSamples)
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
            if (block.getSample ((int) c, i) != 0.0f)
                return false;

    return true;
}

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}
} // namespace

TEST (ModHandler, EverySourceReadsZeroOverTheWholeBlock)
{
    KovaQuilt2_ModHandler handler;

    for (auto* sources : { new ModSourceBuffer(), new ModSourceBuffer() })
    {
        const std::unique_ptr<ModSourceBuffer> owner (sources);
        sources->prepare (512);
        handler.prepare ({ 48000.0, 512, 2 });
        fill (sources->getBuffer(), 0.5f); // what a buffer could hold before the handler's first block

        handler.renderBlock (sources->getBlock (100), 0.0f, true, -1, false, 100);
        EXPECT_TRUE (allZero (sources->getBlock(), 100));

        handler.renderBlock (sources->getBlock (512), 0.0f, true, -1, false, 512);
        EXPECT_TRUE (allZero (sources->getBlock(), 512));
    }
}
