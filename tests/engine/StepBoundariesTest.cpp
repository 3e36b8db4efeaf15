#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/StepBoundaries.h"
#include "engine/StepClock.h"
#include "modulation/SwingWarpTable.h"

// The step starts of a block are found by reading a few samples, not all of them; they must be
// the ones a sample-by-sample scan finds, in blocks that hold no start, one or many, a cycle's end,
// swing, and samples before the song start.
namespace
{
using Starts = std::vector<std::pair<int, int>>; // (step, sample)

Starts scanEverySample (const std::vector<double>& phases, int stepBefore)
{
    Starts starts;
    auto previous = stepBefore;

    for (int i = 0; i < (int) phases.size(); ++i)
    {
        const auto step = StepBoundaries::stepOfPhase (phases[(size_t) i]);

        if (step != StepBoundaries::noStep && step != previous)
        {
            starts.push_back ({ step, i });
            previous = step;
        }
    }

    return starts;
}

Starts findStarts (const std::vector<double>& phases, int stepBefore)
{
    Starts starts;
    StepBoundaries::find (phases.data(), (int) phases.size(), stepBefore,
                          [&starts] (int step, int sample) { starts.push_back ({ step, sample }); });
    return starts;
}
} // namespace

TEST (StepBoundaries, TheSearchFindsWhatAScanOfEverySampleFinds)
{
    juce::Random random (20240611);
    SwingWarpTable swing;
    auto blocksWithStarts = 0;

    for (int round = 0; round < 400; ++round)
    {
        // A block of 1 to 8192 samples whose steps last from 2 to about 100000 samples.
        const auto length = 1 + random.nextInt (8192);
        const auto rate = 1.0 / (16.0 * std::pow (2.0, 1.0 + 16.0 * random.nextDouble()));
        auto phase = random.nextInt (10) == 0 ? -random.nextDouble() * 0.01 : random.nextDouble();

        std::vector<double> phases ((size_t) length);
        StepClock::advancePhases (phase, rate, phases.data(), length);

        if (round % 2 == 1 && phases.front() >= 0.0)
        {
            swing.setSwingPoint (0.645 + 0.81 * random.nextDouble());
            swing.apply (phases.data(), length);
        }

        const auto stepBefore = random.nextInt (17) - 1;
        const auto expected = scanEverySample (phases, stepBefore);
        blocksWithStarts += expected.size() > 1 ? 1 : 0;

        SCOPED_TRACE (round);
        ASSERT_EQ (findStarts (phases, stepBefore), expected);
    }

    EXPECT_GT (blocksWithStarts, 100); // many blocks hold several starts
}

TEST (StepBoundaries, StepsBeginJustAfterTheirSixteenthLine)
{
    EXPECT_EQ (StepBoundaries::stepOfPhase (-1.0), StepBoundaries::noStep);
    EXPECT_EQ (StepBoundaries::stepOfPhase (0.0625), 0);          // 1/16 is still step 0
    EXPECT_EQ (StepBoundaries::stepOfPhase (1.0 / 15.998), 1);
    EXPECT_EQ (StepBoundaries::stepOfPhase (0.99999999), 15);

    EXPECT_TRUE (StepBoundaries::isPastNextLine (0.0625, 0));     // on the line of step 1, before its start
    EXPECT_FALSE (StepBoundaries::isPastNextLine (0.0624, 0));
    EXPECT_FALSE (StepBoundaries::isPastNextLine (0.9999, 15));   // the cycle's end is no line
}
