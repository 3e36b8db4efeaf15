#include "modulation/KovaQuilt2_ModHandler.h"

void KovaQuilt2_ModHandler::renderBlock (juce::dsp::AudioBlock<float> sources, float, bool, int, bool, int numSamples) noexcept
{
    jassert ((size_t) numSamples <= sources.getNumSamples());
    sources.getSubBlock (0, (size_t) numSamples).clear();
}
