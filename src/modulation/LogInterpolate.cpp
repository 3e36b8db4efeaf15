/*
 * Blends the logarithms of two bounds, so equal steps of t multiply the result equally: halfway
 * from 1 to 100 is 10.
 */
#include "modulation/LogInterpolate.h"

#include <cmath>

double logInterpolate (double t, double lo, double hi) noexcept
{
    const auto logLo = std::log (lo);
    const auto logHi = std::log (hi);
    const auto exponent = (float) (logLo + t * (logHi - logLo));
    return (double) std::exp (exponent);
}

float logInterpolateF (float t, float lo, float hi) noexcept
{
    const auto logLo = std::log (lo);
    const auto logHi = std::log (hi);
    return std::exp (logLo + t * (logHi - logLo));
}
