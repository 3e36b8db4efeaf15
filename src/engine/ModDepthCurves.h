#pragma once

#include <juce_dsp/juce_dsp.h>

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

    static constexpr size_t numPoints = 512;

private:
    juce::dsp::LookupTableTransform<float> table;

    JUCE_DECLARE_NON_COPYABLE (ModDepthCurves)
};

/** How holders keep the shared curves: construct to acquire, destroy to release. */
using ModDepthCurvesRef = juce::SharedResourcePointer<ModDepthCurves>;
