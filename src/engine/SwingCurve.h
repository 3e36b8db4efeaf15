#pragma once

#include <juce_dsp/juce_dsp.h>

/** Turns the shuffle control ("seq_shuffle", 0..1, 0.5 = straight) into the swing point of
    the main engine's SwingWarpTable.

    The curve is tabulated once per process, at the first construction (allocates); lookups and
    the swing point are audio-thread safe.
*/
class SwingCurve
{
public:
    static constexpr size_t numPoints = 128;
    static constexpr double straight = 0.5;

    SwingCurve();

    /** The tabulated curve: input clamped to [0, 1], linear interpolation between 128 points. */
    double operator() (double x) const noexcept { return table.processSample (x); }

    /** The curve itself: 0.5 -+ 0.5 (1 - 2x)^2 below / above the middle. */
    static double evaluate (double x) noexcept;

    /** True when the shuffle leaves the phases unwarped (exactly 0.5). */
    static bool isStraight (double shuffle) noexcept { return shuffle == straight; }

    /** The swing point J (0.645..1.455) for a shuffle amount; 1 for a straight shuffle.
        Values just beside 0.5 give about 1.05, not 1. */
    double swingPoint (double shuffle) const noexcept;

    /** Shuffle after modulation: s + m (1 - s) for m >= 0, s + m (1 + s) below,
        clamped to +-0.99999999. m is the clamped sum of the two modulation slots. */
    static double modulateShuffle (double shuffle, double amount) noexcept;

private:
    const juce::dsp::LookupTableTransform<double>& table;
};
