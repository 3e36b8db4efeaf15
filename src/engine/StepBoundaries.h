#pragma once

#include <cmath>

#include <juce_core/juce_core.h>

/** Where the steps of the 16-step cycle begin in a block of (swung) phases.

    Step k begins where the phase reaches k / 15.998, slightly after k / 16, so that a phase of
    exactly 1/16 still counts as step 0. A phase below 0 (a song position before the start) has
    no step. Pure functions of the phase block; audio thread, no allocation.
*/
namespace StepBoundaries
{
    constexpr double stepScale = 15.998;
    constexpr int noStep = -1;
    constexpr int lastStep = 15;

    /** The step of a phase 0 <= x < 1, or noStep for a negative phase. */
    inline int stepOfPhase (double phase) noexcept
    {
        // For a phase of 0 or more, truncation is the floor (and costs one instruction).
        return phase < 0.0 ? noStep : juce::jmin (lastStep, (int) (phase * stepScale));
    }

    /** Whether a phase counts as its step only by the 15.998 margin: it already lies on or past the
        sixteenth line where the next step nominally begins, which that step reaches a few samples
        later. Only a block's first sample can land there (a transport start or jump onto a line). */
    inline bool isPastNextLine (double phase, int step) noexcept
    {
        return step >= 0 && step < lastStep && phase * 16.0 >= (double) (step + 1);
    }

    /** The first sample after from (and before limit) whose step differs from step, the step of
        sample from; limit when there is none.

        Within less than a cycle the steps only rise (and "no step" only comes before step 0), so a
        step, once left, does not come back: the first change is found by doubling the distance
        until the step differs, then halving the last interval, reading a few dozen samples of a
        block rather than all of them. A doubled distance stays below a cycle, since a step lasts
        at most 1.455 / 16 of one. */
    inline int nextChange (const double* phases, int from, int limit, int step) noexcept
    {
        auto same = from;
        auto distance = 1;

        for (;;)
        {
            const auto probe = from + distance;

            if (probe >= limit)
            {
                if (stepOfPhase (phases[limit - 1]) == step)
                    return limit;

                break;
            }

            if (stepOfPhase (phases[probe]) != step)
                break;

            same = probe;
            distance *= 2;
        }

        auto changed = juce::jmin (from + distance, limit - 1);

        while (changed - same > 1)
        {
            const auto middle = same + (changed - same) / 2;

            if (stepOfPhase (phases[middle]) == step)
                same = middle;
            else
                changed = middle;
        }

        return changed;
    }

    /** Calls onStart (step, sample) for every sample in 0 .. limit - 1 whose step differs from the
        step of the sample before it, stepBefore standing for the sample before the first; samples
        without a step are passed over and change nothing. In sample order. */
    template <typename OnStart>
    void find (const double* phases, int limit, int stepBefore, OnStart&& onStart)
    {
        auto previous = stepBefore;

        for (int i = 0; i < limit; i = nextChange (phases, i, limit, stepOfPhase (phases[i])))
        {
            const auto step = stepOfPhase (phases[i]);

            if (step != noStep && step != previous)
            {
                onStart (step, i);
                previous = step;
            }
        }
    }
} // namespace StepBoundaries
