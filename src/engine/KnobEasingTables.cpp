/*
 * Builds three lookup tables from power curves once, in the constructor, then answers reads from
 * them by interpolation. A table index out of range asserts in debug builds and otherwise falls
 * back to the last table.
 */
#include "engine/KnobEasingTables.h"

#include <cmath>

namespace
{
    struct EasingExponents
    {
        double rise, fall;
    };

    // Each curve is 3x^rise - 2x^fall: 0 at 0, 1 at 1, steeper for larger exponents.
    constexpr std::array<EasingExponents, KnobEasingTables::numTables> exponents { {
        { 2.3, 3.3 },
        { 3.1, 4.5 },
        { 3.8, 5.2 },
    } };
}

KnobEasingTables::KnobEasingTables()
{
    for (size_t i = 0; i < numTables; ++i)
        tables[i].initialise ([i] (double x) { return curve (i, x); }, 0.0, 1.0, numPoints);
}

double KnobEasingTables::curve (size_t tableIndex, double x) noexcept
{
    jassert (tableIndex < numTables);
    const auto& e = exponents[juce::jmin (tableIndex, numTables - 1)];
    // Table 0 at x = 0.5 gives about 0.406.
    return 3.0 * std::pow (x, e.rise) - 2.0 * std::pow (x, e.fall);
}

double KnobEasingTables::process (size_t tableIndex, double x) const noexcept
{
    // NaN would pass a range clamp, since comparisons with it are false, and reach the table
    // index.
    if (std::isnan (x))
        return 0.0;

    return getTable (tableIndex).processSample (x);
}

const juce::dsp::LookupTableTransform<double>& KnobEasingTables::getTable (size_t tableIndex) const noexcept
{
    jassert (tableIndex < numTables);
    return tables[juce::jmin (tableIndex, numTables - 1)];
}
