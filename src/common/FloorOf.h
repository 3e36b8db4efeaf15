#pragma once

#include <cmath>
#include <cstdint>

/** std::floor (x), the same bits, for the per-block positions and phases: for 0 < x < 2^52 the
    conversion to a whole number truncates, which is the floor there, and costs a fraction of the
    library's general floor on a processor without a rounding instruction. Anything else (zero,
    negative, huge, not a number) goes to std::floor. */
inline double floorOf (double x) noexcept
{
    return x > 0.0 && x < 0x1p52 ? (double) (std::int64_t) x : std::floor (x);
}
