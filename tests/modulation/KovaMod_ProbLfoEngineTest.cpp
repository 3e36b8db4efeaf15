/*
 * Checks how the probability LFO draws a shape by weight, and how its rate and phase come either
 * from their settings or from a draw within a range. The tests write into the record and raise the
 * matching changed flag for weights, rates and ranges; tempo, the plain phase and the shaping
 * switches are changed without one. Draws are random, so the tests seed the engine and either
 * check bounds or leave only one possible result.
 */
#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_ProbLfoEngine.h"

// The probability LFO's weighted draw, its rate and phase ranges, and its synced rate.
namespace
{
    struct ProbLfoFixture : public ::testing::Test
    {
        modtest::Records records;
        ProbLfoParams& params = records.probLfo[0];
        KovaMod_ProbLfoEngine plfo { params, 0 };

        void SetUp() override
        {
            plfo.seedRandom (11);
            modtest::prepare (plfo);
        }

        void setWeights (std::array<float, 8> w)
        {
            for (size_t i = 0; i < 8; ++i)
                params.weight[i] = w[i];

            // Raised after all eight weights are written, so that the engine finds a complete set
            // when it sees the flag.
            params.weightsChanged = true;
        }

        std::array<int, 8> drawCounts (int draws)
        {
            std::array<int, 8> counts {};

            // pickShape is called without rendering a block in between, so it has to take up
            // changed weights by itself.
            for (int i = 0; i < draws; ++i)
                ++counts[(size_t) plfo.pickShape()];

            return counts;
        }
    };
}

TEST_F (ProbLfoFixture, OneNonZeroWeightAlwaysDrawsItsShape)
{
    setWeights ({ 0, 0, 0, 1, 0, 0, 0, 0 });
    EXPECT_EQ (drawCounts (500)[3], 500);

    // Playing: every cycle plays that shape (ramp up, shape index 3 is the S-ramp).
    params.rate = 1.0f;
    params.rateChanged = true;

    for (int block = 0; block < 50; ++block)
    {
        modtest::run (plfo, 512);
        ASSERT_EQ (plfo.getShapeIndex(), 3);
    }
}

TEST_F (ProbLfoFixture, WeightsCountAsWholeHundredthsAndAllZeroIsUniform)
{
    // 0.004 is 0.4 hundredths and counts as 0. All weights are then zero, and each of the eight
    // shapes is expected 8000 / 8 = 1000 times.
    setWeights ({ 0.004f, 0, 0, 0, 0, 0, 0, 0 }); // counts as 0: uniform
    const auto counts = drawCounts (8000);

    for (auto c : counts)
        EXPECT_NEAR (c, 1000, 150);

    setWeights ({ 0.75f, 0.25f, 0, 0, 0, 0, 0, 0 });
    const auto weighted = drawCounts (8000);
    // 0.75 * 8000 = 6000. The tolerance is several times the usual scatter of about 39, so it
    // allows for chance but not for wrong weights.
    EXPECT_NEAR (weighted[0], 6000, 250);
    EXPECT_NEAR (weighted[1], 2000, 250);
}

TEST_F (ProbLfoFixture, RateRangeDrawsPerCycle)
{
    params.rateRangeOn = true;
    // Equal ends take the chance out of the draw. The range is linear, 0.5 * 19.99 + 0.01 = 10.005
    // Hz, unlike the logarithmic free rate of the plain LFO.
    params.rateRangeMin = 0.5f;
    params.rateRangeMax = 0.5f;
    params.rateRangeChanged = true;
    modtest::run (plfo, 64);
    EXPECT_NEAR (plfo.getRate(), 10.005f, 1.0e-4f);

    params.sync = true;
    params.rateChanged = true;
    modtest::run (plfo, 64); // a rate or sync change replaces a drawn rate with the normal one
    // The 1.5 Hz come from the record's default rate setting, which this test doesn't touch.
    EXPECT_NEAR (plfo.getRate(), 1.5f * 1.0001f, 1.0e-4f);

    params.rateRangeMin = 0.0f;
    params.rateRangeMax = 0.0f;
    params.rateRangeChanged = true;
    modtest::run (plfo, 64);
    EXPECT_NEAR (plfo.getRate(), 1.0f / 32.0f, 1.0e-6f) << "16 bars at 120 bpm, without the trim factor";
}

TEST_F (ProbLfoFixture, ReversedRangeStillDrawsBetweenItsEnds)
{
    params.rateRangeOn = true;
    params.rateRangeMin = 0.8f;
    params.rateRangeMax = 0.2f;

    for (int i = 0; i < 50; ++i)
    {
        // Raising the flag asks for a new draw in each pass; the 16 samples are far too short to
        // reach a new cycle. The results must lie between 4.008 and 16.002 Hz.
        params.rateRangeChanged = true;
        modtest::run (plfo, 16);
        EXPECT_GE (plfo.getRate(), 0.2f * 19.99f + 0.01f - 1.0e-4f);
        EXPECT_LE (plfo.getRate(), 0.8f * 19.99f + 0.01f + 1.0e-4f);
    }
}

TEST_F (ProbLfoFixture, DrawnPhaseHoldsForTheCycle)
{
    params.phaseRangeOn = true;
    params.phaseRangeMin = 0.3f;
    params.phaseRangeMax = 0.6f;
    params.phaseRangeChanged = true;
    params.rate = 0.0f; // 100 s cycles: no new cycle during the test
    params.rateChanged = true;
    modtest::run (plfo, 64);
    const auto drawn = plfo.getPhaseOffset();
    EXPECT_GE (drawn, 0.3f);
    EXPECT_LE (drawn, 0.6f);

    // The setting now lies outside the range, so the offset would visibly change if the plain
    // phase replaced the drawn one.
    params.phase = 0.9f;
    modtest::runBlocks (plfo, 10, 512);
    EXPECT_EQ (plfo.getPhaseOffset(), drawn);
}

TEST_F (ProbLfoFixture, SyncedRateKeepsItsDivisionAfterATempoChange)
{
    params.sync = true;
    params.rate = 14.0f / 26.9999f + 1.0e-6f; // 1/4
    params.rateChanged = true;
    plfo.setBpm (120.0f);
    // 30 * 512 samples are 0.32 s.
    modtest::runBlocks (plfo, 30, 512); // past the glide
    EXPECT_NEAR (plfo.getRate(), 2.0f * 1.0001f, 1.0e-4f);

    plfo.setBpm (90.0f);
    modtest::runBlocks (plfo, 30, 512, 90.0f);
    // No rateChanged is raised after the tempo change: the quarter note must move to 90 / 60 = 1.5
    // Hz through setBpm alone.
    EXPECT_NEAR (plfo.getRate(), 1.5f * 1.0001f, 1.0e-4f);
}

// In this engine the two switches act the other way round from the plain LFO: saturate multiplies
// the level by itself, 0.6667 to 0.4444, and square gives the tanh of twice the level, about
// 0.870. The slow rate keeps the level still, so the two results can be compared directly.
TEST_F (ProbLfoFixture, SwitchesAreCrossed)
{
    setWeights ({ 0, 0, 0, 0, 0, 0, 0, 1 }); // four levels
    params.phase = 0.6f;                    // level 0.666666 until the cycle's end
    params.rate = 0.0f;
    params.rateChanged = true;
    modtest::run (plfo, 8); // the first cycle (its first block plays the random level)
    params.saturate = true; // squares
    EXPECT_NEAR (modtest::run (plfo, 8)[0], 0.666666f * 0.666666f, 1.0e-4f);
    params.saturate = false;
    params.square = true; // saturates
    EXPECT_NEAR (modtest::run (plfo, 8)[0], tanhSaturate (2.0f * 0.666666f), 1.0e-4f);
    EXPECT_GE (params.displayLevel.load(), tanhSaturate (2.0f * 0.666666f));
}
