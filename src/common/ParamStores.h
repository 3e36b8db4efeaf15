#pragma once

#include <cmath>

/** The conversions every parameter record applies when it stores a value (through its bindings,
    see ParamBinding): the switch threshold and the truncation of whole numbers.
*/
struct ParamStores
{
    /** The usual switch threshold: 0.5 itself is off. */
    static constexpr float switchThreshold = 0.5f;

    /** Values beyond this are limited before the cast, so a stray huge or non-finite value
        cannot make the float-to-int conversion undefined. */
    static constexpr float intLimit = 1.0e9f;

    /** Truncation toward zero; a non-finite value gives 0. */
    static int truncateToInt (double value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return (int) std::fmax (-(double) intLimit, std::fmin ((double) intLimit, value));
    }
};
