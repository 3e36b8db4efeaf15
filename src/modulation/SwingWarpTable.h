#pragma once

#include <array>

#include <juce_dsp/juce_dsp.h>

/** Bends a position in a 16-step cycle so that, in every pair of steps, the boundary
    between the two steps moves from the middle of the pair to the swing point.

    Each owner (the main engine, the step LFO) holds its own table and chooses the swing
    point; the table only maps. Audio thread only; nothing here allocates.
*/
class SwingWarpTable
{
public:
    static constexpr int size = 512;
    static constexpr int steps = 16;

    SwingWarpTable() noexcept;

    /** Sets the swing point J, in steps from the start of a pair (0 < J < 2, 1 = straight),
        and rebuilds the table only when J differs from the point it was last built for. */
    void setSwingPoint (double newSwingPoint) noexcept;

    double getBuiltForPoint() const noexcept { return builtForPoint; }

    /** Warps the first numSamples values in place. Values are positions 0 <= x < 1;
        a negative value (the "no position" marker -1) is left as it is. */
    void apply (double* values, int numSamples) const noexcept;

    /** Warps the first numSamples values of the block's first channel. */
    void apply (juce::dsp::AudioBlock<double> block, int numSamples) const noexcept;

    /** The warped value of one position. */
    double warp (double x) const noexcept;

    /** Point i of the table (0..size, the last one being the guard entry). */
    double getPoint (int i) const noexcept { return table[(size_t) juce::jlimit (0, size, i)]; }

private:
    static constexpr double indexScale = size - 1;

    double builtForPoint = 0.0; // never a valid point, so the first use always builds

    // In-pair anchors, in steps: the pair starts at 0, the boundary maps to 1, the pair ends at 2.
    static constexpr double pairStart = 0.0;
    static constexpr double boundary = 1.0;
    static constexpr double pairEnd = 2.0;

    // The 512 points plus one guard entry, so that interpolation at the very end stays inside.
    std::array<double, size + 1> table {};

    /** Recomputes the 512 points for builtForPoint. */
    void rebuild() noexcept;
};
