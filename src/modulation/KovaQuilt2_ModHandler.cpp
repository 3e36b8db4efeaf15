#include "modulation/KovaQuilt2_ModHandler.h"

void KovaQuilt2_ModHandler::renderBlock (juce::dsp::AudioBlock<float> sources, float, bool, int, bool, int numSamples) noexcept
{
    jassert ((size_t) numSamples <= sources.getNumSamples());
    numSamples = juce::jlimit (0, (int) sources.getNumSamples(), numSamples);

    if (sources.getNumChannels() == 0)
        return;

    // Another view (a buffer made anew, or a caller of its own) is cleared from its start.
    if (sources.getChannelPointer (0) != clearedFrom)
    {
        clearedFrom = sources.getChannelPointer (0);
        clearedSamples = 0;
    }

    if (numSamples > clearedSamples)
    {
        sources.getSubBlock ((size_t) clearedSamples, (size_t) (numSamples - clearedSamples)).clear();
        clearedSamples = numSamples;
    }
}
