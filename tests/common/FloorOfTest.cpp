/*
 * Compares floorOf with std::floor bit by bit over signed zeros, subnormal, huge and non-finite
 * values and neighbours of whole numbers.
 */
#include "common/FloorOf.h"

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace
{
bool sameBits (double a, double b)
{
    // Unlike ==, this tells -0.0 from 0.0 and lets a NaN equal itself.
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}
} // namespace

TEST (FloorOf, GivesTheBitsOfStdFloor)
{
    const auto inf = std::numeric_limits<double>::infinity();

    // From 2^52 on, a double has no fraction bits.
    for (const auto x : { 0.0, -0.0, 1.0e-300, std::numeric_limits<double>::denorm_min(), 0.5, std::nextafter (1.0, 0.0),
                          1.0, 1.5, 15.998, 123456.789, 0x1p52 - 0.5, 0x1p52, 0x1p52 + 1.0, 0x1p63, 1.0e300,
                          -0.5, -1.0, -1.5, -0x1p52, inf, -inf, std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (x);
        EXPECT_TRUE (sameBits (floorOf (x), std::floor (x)));
    }
}
