#pragma once

#include <atomic>
#include <cmath>

/** The three ways a parameter record stores a value it owns, each one sequentially consistent
    exchange. Used by the modulator records, the effect data models and the sequencer records.
*/
struct ParamStores
{
    /** The usual switch threshold: 0.5 itself is off. */
    static constexpr float switchThreshold = 0.5f;

    /** Values beyond this are limited before the cast, so a stray huge or non-finite value
        cannot make the float-to-int conversion undefined. */
    static constexpr float intLimit = 1.0e9f;

    static void storeFloat (std::atomic<float>& field, float value) noexcept
    {
        field.exchange (value);
    }

    static void storeSwitch (std::atomic<bool>& field, float value, float threshold = switchThreshold) noexcept
    {
        field.exchange (value > threshold);
    }

    static void storeInt (std::atomic<int>& field, float value) noexcept
    {
        field.exchange (truncateToInt (value));
    }

    /** Truncation toward zero; a non-finite value gives 0. */
    static int truncateToInt (double value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) std::fmax (-(double) intLimit, std::fmin ((double) intLimit, value));
    }
};
