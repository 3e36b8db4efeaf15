/*
 * Keeps each sample type's channels end to end in one vector, sized by the largest requests so
 * far.
 */
#include "modulation/ModScratch.h"

void ModScratch::reserve (Needs needs, int newBlockSize)
{
    // Each count grows separately: {3, 0} followed by {1, 2} gives {3, 2}.
    const Needs grown { juce::jmax (size.floatChannels, needs.floatChannels),
                        juce::jmax (size.doubleChannels, needs.doubleChannels) };
    const auto length = juce::jmax (blockSize, newBlockSize, 0);

    if (grown.floatChannels == size.floatChannels && grown.doubleChannels == size.doubleChannels
        && length == blockSize)
        return;

    size = grown;
    blockSize = length;
    // Channel pointers fetched before a growth are no longer valid.
    floatData.assign ((size_t) size.floatChannels * (size_t) blockSize, 0.0f);
    doubleData.assign ((size_t) size.doubleChannels * (size_t) blockSize, 0.0);
    floatData.shrink_to_fit();
    doubleData.shrink_to_fit();
}

void ModScratch::release()
{
    floatData = {};
    doubleData = {};
    size = {};
    blockSize = 0;
}
