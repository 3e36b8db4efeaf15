/*
 * Checks a source wave that is read by a second, separate sampling clock, with the value held
 * until the next reading. Both clocks have their own rate, sync switch and changed flag in the
 * record, and the tests raise the flag when they write a rate. New values appear at most once per
 * block, which sets the tolerances used here.
 */
#include <gtest/gtest.h>

#include <set>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_SahEngine.h"

// The sample-and-hold's rates, its one value per sampling period and its display samples.
namespace
{
    struct SahFixture : public ::testing::Test
    {
        modtest::Records records;
        SahParams& params = records.sampleAndHold[0];
        KovaMod_SahEngine sah { params, 0 };

        void SetUp() override
        {
            sah.seedRandom (3);
            modtest::prepare (sah);
        }
    };

    /** The lengths of the runs of equal values, leaving out the first and the last. */
    std::vector<int> innerRuns (const std::vector<float>& v)
    {
        std::vector<int> runs;
        int length = 1;

        for (size_t j = 1; j < v.size(); ++j)
        {
            if (v[j] == v[j - 1])
            {
                ++length;
                continue;
            }

            // A run is stored only when the value changes, so the last one, cut off by the end,
            // never gets in. The lengths 2, 3, 1 store 2 and 3; after the first is erased, 3
            // remains.
            runs.push_back (length);
            length = 1;
        }

        if (! runs.empty())
            runs.erase (runs.begin());

        return runs;
    }
}

TEST_F (SahFixture, FreeRatesFollowTheirLogMappings)
{
    struct Case { float source, sampling, sourceHz, samplingHz; };

    // Both mappings start at 0.01 Hz but end at 20 Hz for the source and 299 Hz for the sampling
    // clock. The middle settings therefore give sqrt (0.2) = 0.4472 and sqrt (2.99) = 1.7292 Hz.
    for (const auto c : { Case { 0.5f, 0.5f, 0.4472136f, 1.7291617f }, Case { 0.0f, 1.0f, 0.01f, 299.0f },
                          Case { 1.0f, 0.0f, 20.0f, 0.01f } })
    {
        params.sourceRate = c.source;
        params.sampleRate = c.sampling;
        params.sourceRateChanged = true;
        params.sampleRateChanged = true;
        modtest::run (sah, 16);
        EXPECT_NEAR (sah.getSamplingRate(), c.samplingHz, c.samplingHz * 1.0e-4f);
        EXPECT_NEAR (sah.getSourceRate(), c.sourceHz, c.sourceHz * 1.0e-4f);
    }
}

TEST_F (SahFixture, HoldsOneValuePerSamplingPeriod)
{
    params.sourceWave = 4; // noise
    params.sampleRate = 0.8f; // about 35 Hz: a period of 1370 samples
    params.sampleRateChanged = true;
    const auto out = modtest::runBlocks (sah, 200, 256);
    const auto period = 48000.0f / KovaMod2_EngineBase::freeRateHz (0.8f, 299.0f);
    const auto runs = innerRuns (out);

    ASSERT_GT (runs.size(), 20u);

    for (auto r : runs)
        EXPECT_NEAR ((float) r, period, 256.0f);

    for (auto v : out)
    {
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
    }
}

TEST_F (SahFixture, SourceWaveValueIsTakenAtTheSwitch)
{
    params.sourceWave = 2; // ramp up
    // At 0.01 Hz the source moves by only about 0.00001 of a cycle in 64 samples, so the ramp
    // shows the phase offset itself.
    params.sourceRate = 0.0f;
    params.sourcePhase = 0.25f;
    params.sourceRateChanged = true;
    const auto out = modtest::run (sah, 64);
    EXPECT_NEAR (out[63], 0.25f, 1.0e-3f);

    params.sourcePhase = 1.0f;
    modtest::run (sah, 16);
    // An offset of 1 is limited to just below a full cycle.
    EXPECT_NEAR (sah.getSourcePhaseOffset(), 0.9999f, 1.0e-6f);
}

TEST_F (SahFixture, AFastClockTakesOneValuePerBlock)
{
    params.sourceWave = 4;
    // One period is 48000 / 299 = 160.5 samples, so the clock wraps about three times in each
    // block.
    params.sampleRate = 1.0f; // 299 Hz: several wraps in a block of 512
    params.sampleRateChanged = true;
    std::set<float> values;

    for (int b = 0; b < 20; ++b)
    {
        const auto block = modtest::run (sah, 512);
        values.insert (block.begin(), block.end());
        // A block can contain the value held from before and one new value, hence at most two.
        ASSERT_LE (std::set<float> (block.begin(), block.end()).size(), 2u);
    }

    // The 20 blocks must still bring new values nearly every time, so a held value that got stuck
    // would fail here.
    EXPECT_GT (values.size(), 15u);
}

TEST_F (SahFixture, SmoothingLagsTheSteps)
{
    params.sourceWave = 4;
    params.sampleRate = 0.9f;
    params.smooth = 1.0f;
    params.sampleRateChanged = true;
    const auto out = modtest::runBlocks (sah, 20, 512);

    // The noise jumps freely between 0 and 1, and at full smoothing one sample may follow by less
    // than 1 / 28000.
    for (size_t j = 1; j < out.size(); ++j)
        ASSERT_LT (std::abs (out[j] - out[j - 1]), 1.0f / 28000.0f) << j;
}

TEST_F (SahFixture, SyncedRatesKeepTheirDivisionAfterATempoChange)
{
    params.sampleSync = true;
    params.sourceSync = true;
    params.sampleRate = 14.0f / 26.9999f + 1.0e-6f;
    params.sourceRate = 14.0f / 26.9999f + 1.0e-6f;
    params.sampleRateChanged = true;
    params.sourceRateChanged = true;
    sah.setBpm (120.0f);
    modtest::run (sah, 64);
    EXPECT_NEAR (sah.getSamplingRate(), 2.0002f, 1.0e-4f);

    // Neither changed flag is raised again, so both clocks must follow the tempo by themselves:
    // 150 / 60 = 2.5 Hz for the quarter note.
    sah.setBpm (150.0f);
    modtest::run (sah, 64);
    EXPECT_NEAR (sah.getSamplingRate(), 2.5f * 1.0001f, 1.0e-4f);
    EXPECT_NEAR (sah.getSourceRate(), 2.5f * 1.0001f, 1.0e-4f);
}

TEST_F (SahFixture, DisplayTakesSamplesZeroAnd256OfEveryBlock)
{
    params.sourceWave = 4;
    params.sampleRate = 1.0f;
    params.sampleRateChanged = true;

    // Repeating the check over several blocks shows that the display follows every block and not
    // only the first.
    for (int b = 0; b < 4; ++b)
    {
        const auto block = modtest::run (sah, 512);
        EXPECT_EQ (params.displayValues[0].load(), block[0]);
        // Exact equality means that the display gets the rendered sample itself. Index 256 exists
        // only because the blocks here are 512 long.
        EXPECT_EQ (params.displayValues[1].load(), block[256]);
    }
}
