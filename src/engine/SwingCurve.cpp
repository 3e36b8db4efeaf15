#include "engine/SwingCurve.h"

#include <cmath>

namespace
{
    // Immutable once built, so every instance reads the one table of the process.
    const juce::dsp::LookupTableTransform<double>& sharedTable()
    {
        static const juce::dsp::LookupTableTransform<double> table ([] (double x) { return SwingCurve::evaluate (x); },
                                                                    0.0, 1.0, SwingCurve::numPoints);
        return table;
    }
}

SwingCurve::SwingCurve()
    : table (sharedTable())
{
}

double SwingCurve::evaluate (double x) noexcept
{
    if (x > 0.5)
        return 0.5 + 0.5 * (2.0 * x - 1.0) * (2.0 * x - 1.0);

    if (x < 0.5)
        return 0.5 - 0.5 * (1.0 - 2.0 * x) * (1.0 - 2.0 * x);

    return 0.5;
}

double SwingCurve::swingPoint (double shuffle) const noexcept
{
    if (isStraight (shuffle) || ! std::isfinite (shuffle))
        return 1.0;

    const auto v = (*this) (shuffle) * 0.54 + 0.23; // 0.23..0.77

    // Only an exact middle is straight; the jump to about 1.05 beside it is how the control feels.
    return v == 0.5 ? 1.0 : v * 1.5 + 0.3;
}

double SwingCurve::modulateShuffle (double shuffle, double amount) noexcept
{
    constexpr double limit = 0.99999999;
    const auto s = amount >= 0.0 ? shuffle + amount * (1.0 - shuffle)
                                 : shuffle + amount * (1.0 + shuffle);
    return juce::jlimit (-limit, limit, s);
}
