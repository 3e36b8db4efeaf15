/*
 * Maps cycle positions through a precomputed piecewise-linear curve, so that the work per sample
 * is one interpolation. Setting the swing point rebuilds the table if the limited value has
 * changed, and warp then reads it. Before the first set the table holds zeros, so a set must come
 * first.
 */
#include "modulation/SwingWarpTable.h"

#include <cmath>

SwingWarpTable::SwingWarpTable() noexcept = default;

void SwingWarpTable::setSwingPoint (double newSwingPoint) noexcept
{
    // Outside (0, 2) the in-pair map divides by zero or folds back on itself.
    if (! std::isfinite (newSwingPoint))
        newSwingPoint = 1.0;

    const auto point = juce::jlimit (0.001, 1.999, newSwingPoint);

    if (point != builtForPoint)
    {
        // Stored before the rebuild, which takes J from this field.
        builtForPoint = point;
        rebuild();
    }
}

void SwingWarpTable::rebuild() noexcept
{
    constexpr double pairsPerCycle = steps / 2;
    const auto j = builtForPoint;

    for (int i = 0; i < size; ++i)
    {
        const auto e = (double) i / indexScale * pairsPerCycle;             // position in pairs, 0..8
        const auto q = (double) std::fmod ((float) e, 1.0f);                // fraction, single precision
        const auto p = e - q;                                               // pair index
        // With J = 1.5, h = 0.75 gives l = 0.5 and h = 1.75 gives l = 1.5.
        const auto h = 2.0 * q;                                             // position in the pair, in steps

        // Two straight lines: through (0, pairStart), (J, boundary) and (2, pairEnd).
        const auto l = h >= j ? boundary + (h - j) / (pairEnd - j) * (pairEnd - boundary)
                              : pairStart + h / j * (boundary - pairStart);

        table[(size_t) i] = (l + 2.0 * p) / steps;
    }

    table[size] = table[0];
}

double SwingWarpTable::warp (double x) const noexcept
{
    // Written as a negation so that NaN also returns here and never reaches the cast to int.
    if (! (x >= 0.0))
        return x;

    // Limited to 511, so k + 1 is at most 512, the guard entry.
    const auto scaled = juce::jmin (x * indexScale, indexScale);
    const auto k = (int) scaled;
    const auto a = table[(size_t) k];
    const auto b = table[(size_t) k + 1];
    return a + (b - a) * (scaled - k);
}

void SwingWarpTable::apply (double* values, int numSamples) const noexcept
{
    jassert (values != nullptr || numSamples <= 0);

    for (int i = 0; i < numSamples; ++i)
        values[i] = warp (values[i]);
}

void SwingWarpTable::apply (juce::dsp::AudioBlock<double> block, int numSamples) const noexcept
{
    if (block.getNumChannels() == 0)
        return;

    apply (block.getChannelPointer (0), juce::jmin (numSamples, (int) block.getNumSamples()));
}
