/*
 * Computes wave levels from a phase by direct formulas and samples them into lookup tables. The
 * switch in evaluate is the single source of the shapes: makeShape wraps it in a function object,
 * buildShapeTable samples that object, and sharedShapeTable keeps one such table per shape number
 * for the whole process. Direct evaluation does not limit the phase, so callers pass 0..1.
 */
#include "modulation/WaveShapeFactory.h"

#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
    constexpr float fourPi = 12.566371f;
    constexpr int tablePoints = 128;

    float clamp01 (float v) noexcept { return juce::jlimit (0.0f, 1.0f, v); }

    // Starts at 0, since 0.46 - 0.5 + 0.04 cancels, and peaks at x = 0.5, where 0.46 + 0.5 + 0.04
    // = 1.
    float bell (float x) noexcept
    {
        return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (fourPi * x);
    }

    float triangle (float x) noexcept { return 2.0f * x <= 1.0f ? 2.0f * x : 2.0f - 2.0f * x; }

    // k makes the two power arcs meet at the middle: 2^1.8 * 0.5^2.8 = 0.5.
    float sRampUp (float x) noexcept
    {
        static const auto k = (float) std::pow (0.5, 1.0 - 2.8); // 2^1.8
        return x < 0.5f ? k * std::pow (x, 2.8f) : 1.0f - k * std::pow (1.0f - x, 2.8f);
    }

    // Rises to 0.65 at x = 0.35, falls back to 0.35 at x = 0.65, then rises to 1.
    float zigzag (float x) noexcept
    {
        const auto d = (double) x;

        if (d < 0.35)
            return (float) (1.85714 * d);

        if (d < 0.65)
            return (float) (1.0 - d);

        return (float) (1.85714 * d - 0.85714);
    }

    float inverseZigzag (float x) noexcept
    {
        const auto d = (double) x;

        if (d < 0.35)
            return (float) (1.0 - 1.85714 * d);

        if (d < 0.65)
            return x;

        return (float) (1.85714 - 1.85714 * d);
    }

    // The half-cycle shift puts the low half first: x = 0.25 gives about 0.003 and x = 0.75 about
    // 0.997.
    float softSquare (float x) noexcept
    {
        return clamp01 (2.0f * std::atan (100.0f * std::sin (twoPi * (x + 0.5f))) * 0.31831f * 0.5f + 0.5f);
    }

    // t is 0.5 at both x = 0.25 and x = 0.75, but the exponents turn that into about 0.14 on the
    // rise and 0.81 on the fall.
    float skewedPeak (float x) noexcept
    {
        const auto t = 1.0f - 2.0f * std::abs (x - 0.5f);
        return x <= 0.5f ? std::pow (t, 2.8f) : std::pow (t, 0.3f);
    }

    float threeLevels (float x) noexcept
    {
        return x <= 0.333333f ? 0.0f : (x <= 0.666666f ? 0.5f : 1.0f);
    }

    float fourLevels (float x) noexcept
    {
        if (x <= 0.25f)
            return 0.0f;

        if (x <= 0.5f)
            return 0.333333f;

        return x <= 0.75f ? 0.666666f : 1.0f;
    }
}

float WaveShapeFactory::evaluate (int shapeType, float x) noexcept
{
    switch (shapeType)
    {
        case 1:  return bell (x + 0.5f);
        case 2:  return triangle (x);
        // The triangle does not repeat past 1 as the cosines of the bell do, so the shifted phase
        // is wrapped by hand.
        case 3:  { auto u = x + 0.5f; if (u >= 1.0f) u -= 1.0f; return triangle (u); }
        case 4:  return std::pow (1.0f - 2.0f * std::abs (x - 0.5f), 2.3f);
        case 5:  return skewedPeak (x);
        case 6:  return x;
        case 7:  return sRampUp (x);
        // Climbs to about 0.59 near x = 0.25, dips to about 0.41 near x = 0.75, then ends at 1.
        case 8:  return cubicBezierEase (x, 0.1f, 1.5f, 0.9f, -0.5f);
        case 9:  return 1.0f - x;
        case 10: return 1.0f - sRampUp (x);
        case 11: return 1.0f - std::pow (x, 4.0f);
        case 12: return zigzag (x);
        case 13: return inverseZigzag (x);
        case 14: return x <= 0.5f ? 1.0f : 0.0f;
        case 15:
        case 16: return softSquare (x);
        case 17: return 1.0f;
        case 19: return threeLevels (x);
        case 20: return fourLevels (x);
        default: return clamp01 (bell (x));
    }
}

std::function<float (float)> WaveShapeFactory::makeShape (int shapeType)
{
    return [shapeType] (float x) { return evaluate (shapeType, x); };
}

float cubicBezierEase (float x, float x1, float y1, float x2, float y2) noexcept
{
    const auto ax = 1.0f - 3.0f * x2 + 3.0f * x1;
    const auto bx = 3.0f * x2 - 6.0f * x1;
    const auto cx = 3.0f * x1;
    auto t = x;

    for (int step = 0; step < 5; ++step)
    {
        const auto slope = 3.0f * ax * t * t + 2.0f * bx * t + cx;

        // A flat spot would divide by zero, so the search ends with the t it has.
        if (slope == 0.0f)
            break;

        t = clamp01 (t - (ax * t * t * t + bx * t * t + cx * t - x) / slope);
    }

    const auto ay = 1.0f - 3.0f * y2 + 3.0f * y1;
    const auto by = 3.0f * y2 - 6.0f * y1;
    const auto cy = 3.0f * y1;
    return ay * t * t * t + by * t * t + cy * t;
}

float tanhSaturate (float y) noexcept
{
    return juce::dsp::FastMathApproximations::tanh (y);
}

void buildShapeTable (ShapeTable& table, int shapeType)
{
    table.initialise (WaveShapeFactory::makeShape (shapeType), 0.0f, 1.0f, (size_t) tablePoints);
}

namespace
{
    struct SharedShapeTables
    {
        SharedShapeTables()
        {
            for (int shape = 0; shape < WaveShapeFactory::numShapes; ++shape)
                buildShapeTable (tables[(size_t) shape], shape);
        }

        std::array<ShapeTable, WaveShapeFactory::numShapes> tables;
    };
}

// The first call allocates and fills every table; C++ makes other threads that arrive meanwhile
// wait for it.
const ShapeTable& sharedShapeTable (int shapeType)
{
    // Every engine of every instance reads the same 21 tables: built once per process.
    static const SharedShapeTables shared;
    return shared.tables[(size_t) (juce::isPositiveAndBelow (shapeType, WaveShapeFactory::numShapes) ? shapeType : 0)];
}
