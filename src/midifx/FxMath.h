#pragma once

#include <cmath>

#include <juce_core/juce_core.h>

/** Conversions the effects share. The parameter dispatch stores any float it is given (NaN, huge
    values), so every float that becomes an int or a table index passes through here: a non-finite
    value reads as 0 and a value is limited before it is cast. Any thread; nothing allocates. */
namespace FxMath
{
    /** x, or 0 when x is NaN or infinite. */
    inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

    /** x truncated toward zero and limited to lo..hi; non-finite x gives 0 (then limited). */
    inline int truncateLimited (double x, int lo, int hi) noexcept
    {
        if (! std::isfinite (x))
            x = 0.0;

        return (int) juce::jlimit ((double) lo, (double) hi, x);
    }

    /** The whole number nearest to x, halves away from zero, limited to lo..hi; non-finite x gives 0. */
    inline int nearestLimited (double x, int lo, int hi) noexcept
    {
        if (! std::isfinite (x))
            x = 0.0;

        return truncateLimited (x >= 0.0 ? std::floor (x + 0.5) : std::ceil (x - 0.5), lo, hi);
    }

    /** x limited to lo..hi; NaN gives lo. */
    inline float limitOrLow (float lo, float hi, float x) noexcept
    {
        return x >= lo ? juce::jmin (hi, x) : lo;
    }

    /** Whether a note of this velocity is silent: velocity x 127 rounds (halves to even, as the
        note-on byte does) to 0. Such an added or echo note is neither written nor remembered, so a
        muted note cannot come back at the lowest audible velocity. */
    inline bool isSilentVelocity (float velocity) noexcept
    {
        return ! (velocity > 0.0f) || std::nearbyint ((double) velocity * 127.0) <= 0.0;
    }
} // namespace FxMath
