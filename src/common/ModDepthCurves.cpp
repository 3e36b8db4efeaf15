/*
 * Shapes a signed modulation depth through a table filled once from a fixed curve, then scales a
 * source's value by it. modulationSum adds two such slots and clamps the total; each slot finds
 * its channel through ModSourceBuffer and reads the view at one sample or at its peak.
 */
#include "common/ModDepthCurves.h"

#include "common/ModSourceBuffer.h"

#include <cmath>

ModDepthCurves::ModDepthCurves()
{
    table.initialise ([] (float x) { return curve (x); }, 0.0f, 1.0f, numPoints);
}

float ModDepthCurves::curve (float x) noexcept
{
    return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f);
}

float ModDepthCurves::depthCurve (float depth) const noexcept
{
    // NaN would index the table out of bounds; treat it like "no depth".
    if (depth == 0.0f || std::isnan (depth))
        return 0.0f;

    // The table covers 0..1 only, so a negative depth is looked up by its magnitude and the sign
    // put back: -0.1 gives about -0.014.
    return depth > 0.0f ? table.processSample (depth)
                        : -table.processSample (-depth);
}

float ModDepthCurves::slotAmount (const ModSourceView& modBlock,
                                  int source, double depth, int sampleIndex) const noexcept
{
    const auto channel = ModSourceBuffer::channelForSource (source);
    const auto numSamples = (int) modBlock.getNumSamples();

    // A source beyond the view or a sample outside it would read past the buffer: no contribution.
    if (channel < 0 || depth == 0.0 || channel >= (int) modBlock.getNumChannels() || numSamples <= 0)
        return 0.0f;

    float sourceValue = 0.0f;

    if (sampleIndex >= 0)
    {
        if (sampleIndex >= numSamples)
            return 0.0f;

        sourceValue = modBlock.valueAt (channel, sampleIndex);
    }
    else
    {
        // The signed maximum, not the largest magnitude: a source running from -0.8 to 0.2 counts
        // as 0.2.
        sourceValue = modBlock.highest (channel);
    }

    return depthCurve ((float) depth) * sourceValue;
}

double ModDepthCurves::modulationSum (const ModSourceView& modBlock,
                                      int source1, double depth1,
                                      int source2, double depth2,
                                      int sampleIndex) const noexcept
{
    float sum = 0.0f;
    sum += slotAmount (modBlock, source1, depth1, sampleIndex);
    sum += slotAmount (modBlock, source2, depth2, sampleIndex);
    return (double) juce::jlimit (-maxModulation, maxModulation, sum);
}
