#pragma once

#include <juce_dsp/juce_dsp.h>

#include "common/ModSourceBuffer.h"

/** The curve that shapes a modulation depth before it multiplies a source:
    flat near 0 (a depth of 0.1 acts as 0.014) and reaching 1 at 1.

    One instance per process, shared by every holder through a
    juce::SharedResourcePointer<ModDepthCurves> member: constructing that member
    acquires the curves (building them on the first reference), destroying it
    releases them (the last release deletes them). The table never changes after
    construction, so any thread reads it without a lock.
*/
class ModDepthCurves
{
public:
    ModDepthCurves();

    /** The shaped signed depth: 0 stays 0, the sign is kept, |depth| beyond 1 shapes like 1.
        Safe on the audio thread (no allocation, no lock). */
    float depthCurve (float depth) const noexcept;

    /** The raw curve 3x^2.3 - 2x^3.3, in single precision, as the table is built from. */
    static float curve (float x) noexcept;

    /** The modulation amount of a value with two (source, depth) slots: the sum of
        depthCurve(depth) x source value, clamped to +-maxModulation. sampleIndex >= 0 reads
        the sources at that sample of the view; sampleIndex < 0 reads each source's largest
        value over the view. A slot whose source lies outside 1..channel count, or whose depth
        is exactly 0, adds nothing. Audio thread; no allocation. */
    double modulationSum (const ModSourceView& modBlock,
                          int source1, double depth1,
                          int source2, double depth2,
                          int sampleIndex) const noexcept;

    static constexpr size_t numPoints = 512;
    static constexpr float maxModulation = 0.999999f;

private:
    float slotAmount (const ModSourceView& modBlock, int source, double depth, int sampleIndex) const noexcept;

    juce::dsp::LookupTableTransform<float> table;

    JUCE_DECLARE_NON_COPYABLE (ModDepthCurves)
};

/** How holders keep the shared curves: construct to acquire, destroy to release. */
using ModDepthCurvesRef = juce::SharedResourcePointer<ModDepthCurves>;
