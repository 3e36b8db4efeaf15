/*
 * Plays one step LFO, built straight on its parameter records, a block at a time. A test sets
 * parameters, calls modtest::run at a ppq of its choosing, then reads the returned samples or the
 * engine's getters. The engine keeps its state through a test, so an earlier run often serves just
 * to put it on a known step. At 48 kHz and 120 bpm a quarter note is 24000 samples, which the
 * sample positions rest on.
 */
#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_StepLfoEngine.h"

// The step LFO's speeds and step rates, its window, the look-ahead at step changes, loop
// restarts, swing and the per-step waves.
namespace
{
    struct StepLfoFixture : public ::testing::Test
    {
        // Must stay first: params refers into records and slfo is built from params, and members
        // are initialised in the order they are declared.
        modtest::Records records;
        StepLfoParams& params = records.stepLfo[0];
        KovaMod_StepLfoEngine slfo { params, 0 };

        void SetUp() override
        {
            modtest::prepare (slfo, 4096);
            slfo.setBpm (120.0f);

            for (size_t i = 0; i < 16; ++i)
            {
                params.stepWave[i] = KovaMod_StepLfoEngine::levelOnlyWave;
                // Each step gets a level of its own, exact in a float, so comparing a sample with
                // s / 16 tells which step wrote it.
                params.stepValue[i] = (float) i / 16.0f;
            }
        }

        /** The ppq at which the cycle reaches step s (speed 9 at 120 bpm: a step is a quarter note). */
        static float ppqOfStep (double s) { return (float) s; }
    };
}

struct DivisionCase
{
    int index;
    float perBar;
    float factor;
};

TEST (StepLfoTables, SpeedAndStepRateDivisions)
{
    for (const auto c : { DivisionCase { 0, 32.0f, 1.0f }, DivisionCase { 1, 16.0f, 1.5f }, DivisionCase { 2, 32.0f, 0.67f },
                          DivisionCase { 9, 4.0f, 1.0f }, DivisionCase { 20, 0.5f, 0.67f }, DivisionCase { 21, 0.25f, 1.0f },
                          DivisionCase { 24, 0.03125f, 1.0f }, DivisionCase { 99, 0.03125f, 1.0f } })
    {
        const auto d = KovaMod_StepLfoEngine::speedDivision (c.index);
        EXPECT_EQ (d.perBar, c.perBar) << c.index;
        EXPECT_EQ (d.factor, c.factor) << c.index;
    }

    // Where both lists hold a division, its step rate index is the speed index plus 4: speed 0 and
    // step rate 4 are both 32 per bar.
    for (const auto c : { DivisionCase { 1, 64.0f, 1.0f }, DivisionCase { 2, 32.0f, 1.5f }, DivisionCase { 3, 64.0f, 0.67f },
                          DivisionCase { 4, 32.0f, 1.0f }, DivisionCase { 24, 0.5f, 0.67f }, DivisionCase { 25, 0.25f, 1.0f } })
    {
        const auto d = KovaMod_StepLfoEngine::stepRateDivision (c.index);
        EXPECT_EQ (d.perBar, c.perBar) << c.index;
        EXPECT_EQ (d.factor, c.factor) << c.index;
    }
}

TEST_F (StepLfoFixture, SpeedSetsTheStepAndCycleLengths)
{
    modtest::run (slfo, 64);
    EXPECT_NEAR (slfo.getStepRate(), 2.0, 1.0e-6) << "speed 9: a step lasts 0.5 s";
    EXPECT_NEAR (slfo.getCycleRate(), 0.125, 1.0e-6) << "the cycle 8 s";

    params.speed = 0;
    params.speedChanged = true;
    modtest::run (slfo, 64);
    EXPECT_NEAR (slfo.getStepRate(), 16.0, 1.0e-6) << "speed 0: 1/16 s";
}

TEST_F (StepLfoFixture, TheWindowPlaysItsStepsAndRepeats)
{
    params.startStep = 12;
    // The size counts the steps after the first, so 7 gives a window of 8: 12 to 15 and then,
    // wrapped, 0 to 3. Cycle step 19 lands on 19 % 8 = 3, three after 12, which is step 15.
    params.size = 7;
    std::vector<int> played;

    // Half a step into each of 20 steps, one block each.
    for (int s = 0; s < 20; ++s)
    {
        // Mid-step, so that neither a boundary nor the look-ahead before it falls within the 64
        // samples.
        modtest::run (slfo, 64, ppqOfStep (s + 0.5));
        played.push_back (slfo.getActiveStep());
    }

    const std::vector<int> expected { 12, 13, 14, 15, 0, 1, 2, 3, 12, 13, 14, 15, 0, 1, 2, 3, 12, 13, 14, 15 };
    EXPECT_EQ (played, expected);
    EXPECT_EQ (params.currentStep.load(), 15);
}

TEST_F (StepLfoFixture, TheFullWindowFollowsTheCycleStep)
{
    for (int s = 0; s < 16; ++s)
    {
        modtest::run (slfo, 64, ppqOfStep (s + 0.5));
        EXPECT_EQ (slfo.getActiveStep(), s);
    }
}

struct LookAheadCase
{
    int boundarySample;
    // The first sample with the new level: 30 before the boundary, or 0 when the boundary is
    // nearer than that to the block's start.
    int switchSample;
};

class StepLookAhead : public StepLfoFixture, public ::testing::WithParamInterface<LookAheadCase> {};

TEST_P (StepLookAhead, ChangesThirtySamplesBeforeTheBoundary)
{
    const auto c = GetParam();
    modtest::run (slfo, 64, ppqOfStep (2.5)); // step 2, level 2/16
    const auto samplesPerQuarter = 24000.0;
    // For boundary 100 the block starts 99.5 samples early, so sample 99 lies half a sample before
    // step 3 and sample 100 half a sample after it, too far for float rounding to move the
    // crossing.
    const auto start = 3.0 - (c.boundarySample - 0.5) / samplesPerQuarter; // crossed between two samples
    const auto out = modtest::run (slfo, 512, (float) start);

    EXPECT_EQ (out[(size_t) c.switchSample], 3.0f / 16.0f);

    if (c.switchSample > 0)
    {
        EXPECT_EQ (out[(size_t) c.switchSample - 1], 2.0f / 16.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (StepLfo, StepLookAhead, ::testing::Values (LookAheadCase { 100, 70 }, LookAheadCase { 10, 0 },
                                                                     LookAheadCase { 400, 370 }));

TEST_F (StepLfoFixture, StepWavesLevelsAndOffSteps)
{
    params.stepWave[5] = 12;
    params.stepValue[5] = 0.7f;
    auto out = modtest::run (slfo, 512, ppqOfStep (5.2));

    for (auto v : out)
        ASSERT_EQ (v, 0.7f);

    params.stepOn[6] = 0.0f;
    out = modtest::run (slfo, 512, ppqOfStep (6.2));

    for (auto v : out)
        ASSERT_EQ (v, 0.0f);

    // Wave 4 (ramp up) at level 1: the step's wave starts from its beginning at the change, 30
    // samples before the boundary, and runs at the step's rate (the speed's 2 Hz).
    params.stepWave[8] = 4;
    params.stepValue[8] = 1.0f;
    modtest::run (slfo, 64, ppqOfStep (7.5));
    // The crossing falls between samples 100 and 101, so the step changes at 101 - 30 = 71. After
    // 1000 more samples at 2 Hz the ramp has reached 2000 / 48000, about 0.042.
    out = modtest::run (slfo, 2048, ppqOfStep (8.0) - (float) (100.5 / 24000.0));
    EXPECT_EQ (out[70], 7.0f / 16.0f);
    EXPECT_NEAR (out[71], 0.0f, 1.0e-6f);
    EXPECT_NEAR (out[1071], 1000.0f * 2.0f / 48000.0f, 1.0e-4f);
}

TEST_F (StepLfoFixture, PerStepRatesArePublishedAndFollowTheTempo)
{
    params.stepRate[0] = 4;  // 1/32: 32 per bar
    params.stepRate[1] = 0;  // none of its own
    params.stepRate[2] = 25; // 1/4 per bar
    params.stepRatesChanged = true;
    modtest::run (slfo, 64);
    EXPECT_NEAR (params.publishedRates[0].load(), 16.0f, 1.0e-5f);
    EXPECT_EQ (params.publishedRates[1].load(), 0.0f);
    EXPECT_NEAR (params.publishedRates[2].load(), 0.125f, 1.0e-6f);

    // The published rates are in Hz: 32 per bar at half a bar a second is 16. The new tempo alone
    // halves that to 8, without stepRatesChanged being set here again.
    slfo.setBpm (60.0f);
    modtest::run (slfo, 64);
    EXPECT_NEAR (params.publishedRates[0].load(), 8.0f, 1.0e-5f);
}

TEST_F (StepLfoFixture, SwingPoints)
{
    params.swing = 0.0f;
    modtest::run (slfo, 64, 0.5f);
    EXPECT_NEAR (slfo.getSwingPoint(), 0.3, 1.0e-9);

    params.swing = 1.0f;
    modtest::run (slfo, 64, 0.5f);
    EXPECT_NEAR (slfo.getSwingPoint(), 1.8, 1.0e-9);

    // With the swing point at 1.8 the off-beat step 1 starts late: at 1.1 quarters step 0 still plays.
    modtest::run (slfo, 64, 1.1f);
    EXPECT_EQ (slfo.getActiveStep(), 0);
}

TEST_F (StepLfoFixture, LoopRestartChangesTenSamplesBeforeTheJumpNearABoundary)
{
    modtest::run (slfo, 64, ppqOfStep (5.5));
    // The position after the block: 0.24 steps past the boundary of step 2.
    const auto ppqAtEnd = 2.24 - 0.015 * 16.0;
    const auto start = ppqAtEnd - 512.0 / 24000.0;
    // 0.015 * 16 is 0.24, so the host position is 2.0 when the block ends. The restart at sample
    // 300 brings the change at 290, not the 30 samples early of an ordinary boundary, and until
    // then step 5 from the first run holds.
    const auto out = modtest::run (slfo, 512, (float) start, true, 300);
    EXPECT_EQ (slfo.getCurrentStep(), 2);
    EXPECT_EQ (out[290], 2.0f / 16.0f);
    EXPECT_EQ (out[289], 5.0f / 16.0f);

    // Half-way through a step: nothing changes inside the block.
    modtest::run (slfo, 64, ppqOfStep (9.5));
    const auto later = modtest::run (slfo, 512, (float) (6.5 - 0.24 - 512.0 / 24000.0), true, 300);
    EXPECT_EQ (later[511], later[0]);
}

TEST_F (StepLfoFixture, WhileStoppedNothingIsWritten)
{
    // run fills the channel with -1 beforehand, so -1 everywhere means that no sample was touched.
    for (auto v : modtest::run (slfo, 64, 0.0f, false))
        ASSERT_EQ (v, -1.0f);
}

TEST_F (StepLfoFixture, OutOfRangeSettingsAreLimited)
{
    params.speed = 400;
    params.startStep = -5;
    params.size = 99;
    params.stepWave[0] = 77;
    params.stepRate[0] = 300;
    params.speedChanged = true;
    params.stepRatesChanged = true;

    for (auto v : modtest::run (slfo, 512, 0.1f))
        ASSERT_TRUE (std::isfinite (v));
}
