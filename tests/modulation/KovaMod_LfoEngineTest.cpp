/*
 * Runs the LFO engine in short blocks and checks its samples, its rate and its phase. The engine
 * holds a reference to its record, so a test writes a parameter and the next run picks it up; that
 * is why many checks come after a short run whose output is ignored. Expected numbers assume 48
 * kHz and, unless a test sets another tempo, 120 bpm.
 */
#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_LfoEngine.h"

// The LFO's chain of options, its rates and its synced phase.
namespace
{
    struct LfoFixture : public ::testing::Test
    {
        // Members are initialised in the order of declaration: the records must come first, then
        // the reference into them, then the engine that is built on that reference.
        modtest::Records records;
        LfoParams& params = records.lfo[0];
        KovaMod_LfoEngine lfo { params, 0 };

        void SetUp() override
        {
            params.width = 1.0f;
            // A fixed seed makes the random parts repeat exactly from run to run.
            lfo.seedRandom (7);
            modtest::prepare (lfo);
        }
    };
}

TEST_F (LfoFixture, PlainWaveReadsTheTableAtThePhase)
{
    params.phase = 0.5f; // bell at phase 0.5 is 1
    // Phase 0.5 falls at 0.5 * 127 = 63.5, half-way between two table points, so the peak is only
    // met within the tolerance.
    EXPECT_NEAR (modtest::run (lfo, 16)[0], 1.0f, 5.0e-4f); // between two of the 128 points

    params.phase = 0.0f;
    EXPECT_NEAR (modtest::run (lfo, 16)[0], 0.0f, 1.0e-3f);
}

struct LfoOptionCase
{
    const char* name;
    float width, offset;
    bool invert, square, saturate;
    float phase;
    float expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LfoOptions : public LfoFixture, public ::testing::WithParamInterface<LfoOptionCase> {};

TEST_P (LfoOptions, ShapeTheFirstSample)
{
    const auto c = GetParam();
    // The phases 0.1, 0.5 and 0.9 used by the cases lie inside the flat levels 0, 0.5 and 1, so
    // the first sample depends on the options and not on interpolation.
    params.wave = 6; // three levels: 0, 0.5, 1
    params.width = c.width;
    params.offset = c.offset;
    params.invert = c.invert;
    params.square = c.square;
    params.saturate = c.saturate;
    params.phase = c.phase;
    EXPECT_NEAR (modtest::run (lfo, 8)[0], c.expected, 1.0e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Lfo, LfoOptions, ::testing::Values (
    LfoOptionCase { "width 0 is a constant middle", 0.0f, 0.0f, false, false, false, 0.9f, 0.5f },
    LfoOptionCase { "offset +1 clips to 1", 1.0f, 1.0f, false, false, false, 0.1f, 1.0f },
    LfoOptionCase { "offset -1 clips to 0", 1.0f, -1.0f, false, false, false, 0.9f, 0.0f },
    LfoOptionCase { "invert", 1.0f, 0.0f, true, false, false, 0.5f, 0.5f },
    LfoOptionCase { "invert a top level", 1.0f, 0.0f, true, false, false, 0.9f, 0.0f },
    LfoOptionCase { "square", 1.0f, 0.0f, false, true, false, 0.5f, 0.25f },
    LfoOptionCase { "saturate a top level", 1.0f, 0.0f, false, false, true, 0.9f, 0.9640f },
    LfoOptionCase { "width 0.5 narrows round the middle", 0.5f, 0.0f, false, false, false, 0.9f, 0.75f },
    LfoOptionCase { "square before saturate", 1.0f, 0.0f, false, true, true, 0.5f, tanhSaturate (0.5f) }));

TEST_F (LfoFixture, FreeRateFollowsTheLogMapping)
{
    struct Case { float setting; float hz; };

    // The mapping is 0.01 * 2000^setting, from 0.01 to 20 Hz. The middle setting gives the
    // geometric mean, sqrt (0.01 * 20) = 0.4472 Hz.
    for (const auto c : { Case { 0.5f, 0.4472136f }, Case { 0.0f, 0.01f }, Case { 1.0f, 20.0f } })
    {
        params.rate = c.setting;
        modtest::run (lfo, 32);
        EXPECT_NEAR (lfo.getRate(), c.hz, c.hz * 1.0e-4f);
    }

    // At 0.4472 Hz one period is 2.236 s: 17.9 steps of 1/16 at 120 bpm (0.125 s).
    params.rate = 0.5f;
    modtest::run (lfo, 32);
    EXPECT_NEAR (1.0f / lfo.getRate() / 0.125f, 17.89f, 0.01f);
}

TEST_F (LfoFixture, SyncedPhaseFollowsTheHostEveryBlockAndFreeRunsOtherwise)
{
    params.sync = true;
    // The small addition keeps setting * 26.9999 just above 14, where float rounding could
    // otherwise leave it just below.
    params.rate = 14.0f / 26.9999f + 1.0e-6f; // 1/4 bar = one quarter note at 120 bpm
    modtest::run (lfo, 32);                     // the first block takes the rate
    EXPECT_NEAR (lfo.getRate(), 2.0f * 1.0001f, 1.0e-4f);

    modtest::run (lfo, 32, 7.25f);
    // The factor 1.0001 moves the phase slightly ahead of the beat: 7.25 * 1.0001 = 7.250725, so
    // the block starts at 0.250725. Its 32 samples at 2.0002 Hz add 0.001333.
    EXPECT_NEAR (lfo.getPhase(), std::fmod (0.25f * 1.0001f + 7.0f * 0.0001f, 1.0f) + 32.0f * 2.0002f / 48000.0f, 1.0e-3f);

    // A relocation moves the phase with the transport.
    modtest::run (lfo, 32, 2.5f);
    EXPECT_NEAR (lfo.getPhase(), 0.5f + 32.0f * 2.0002f / 48000.0f, 1.0e-3f);

    params.sync = false;
    params.rateChanged = true;
    modtest::run (lfo, 32, 2.5f);
    // Read only after a block at the free rate, so the next difference contains nothing of the
    // synced phase.
    const auto before = lfo.getPhase();
    modtest::run (lfo, 32, 100.0f);
    EXPECT_NEAR (lfo.getPhase(), before + 32.0f * KovaMod2_EngineBase::freeRateHz (params.rate, 20.0f) / 48000.0f, 1.0e-6f) << "free: the position plays no part";
}

TEST_F (LfoFixture, TheRateFollowsEveryInputItIsWorkedOutFrom)
{
    params.sync = true;
    params.rate = 14.0f / 26.9999f + 1.0e-6f; // a quarter note
    modtest::run (lfo, 32);
    EXPECT_NEAR (lfo.getRate(), 2.0f * 1.0001f, 1.0e-4f);

    // From here on only tempo and sync change and rateChanged is not raised, so the engine has to
    // notice both by itself.
    lfo.setBpm (60.0f);
    modtest::run (lfo, 32);
    EXPECT_NEAR (lfo.getRate(), 1.0001f, 1.0e-4f) << "a new tempo, the same setting";

    params.sync = false;
    modtest::run (lfo, 32);
    // The free rate carries no factor of 1.0001, so it can be compared exactly.
    EXPECT_EQ (lfo.getRate(), KovaMod2_EngineBase::freeRateHz (params.rate, 20.0f)) << "free at the same setting";

    params.sync = true;
    modtest::run (lfo, 32);
    EXPECT_NEAR (lfo.getRate(), 1.0001f, 1.0e-4f) << "synced again";
}

TEST_F (LfoFixture, JitterAddsABoundedWanderAndZeroLeavesTheWaveAlone)
{
    params.wave = 6; // three levels, held at 0.5 by a slow rate
    // At 0.01 Hz all 60 blocks together move the phase by 30720 * 0.01 / 48000 = 0.0064, which
    // stays on the middle level.
    params.rate = 0.0f;
    params.phase = 0.5f;
    const auto clean = modtest::runBlocks (lfo, 20, 512);

    for (auto v : clean)
        ASSERT_EQ (v, 0.5f);

    params.jitter = 1.0f;
    const auto rough = modtest::runBlocks (lfo, 40, 512);
    auto moved = 0;

    for (auto v : rough)
    {
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
        moved += v != 0.5f ? 1 : 0;
    }

    // The second run has 40 * 512 = 20480 samples; about half of them must have left 0.5.
    EXPECT_GT (moved, 10000);
}

TEST_F (LfoFixture, SmoothLagsAJump)
{
    params.wave = 5; // soft square: a near-jump from 1 to 0 at mid-cycle
    // 20 Hz covers 512 * 20 / 48000 = 0.21 of a cycle in the block, so the phase runs from 0.4 to
    // about 0.61 and passes the drop.
    params.rate = 1.0f;
    params.phase = 0.4f; // crosses the drop at phase 0.5 within the block
    modtest::run (lfo, 1); // takes the rate
    lfo.reset();
    const auto sharp = modtest::run (lfo, 512);

    // Starting over from the same phase makes both runs cross the same drop, so only the smoothing
    // differs.
    lfo.reset();
    params.smooth = 0.5f;
    const auto smooth = modtest::run (lfo, 512);
    auto sharpSteps = 0.0f, smoothSteps = 0.0f;

    for (size_t j = 1; j < 512; ++j)
    {
        sharpSteps = std::max (sharpSteps, std::abs (sharp[j] - sharp[j - 1]));
        smoothSteps = std::max (smoothSteps, std::abs (smooth[j] - smooth[j - 1]));
    }

    // At 20 Hz one table interval lasts 48000 / 20 / 127 = 18.9 samples, so a full drop within it
    // steps by about 0.053 per sample.
    EXPECT_GT (sharpSteps, 0.03f); // the drop spans one of the 127 table intervals
    EXPECT_LT (smoothSteps, 0.002f);
}

TEST_F (LfoFixture, OutOfRangeWaveAndNotANumberAreSafe)
{
    params.wave = 99;
    params.rate = std::numeric_limits<float>::quiet_NaN();
    params.phase = std::numeric_limits<float>::infinity();

    for (auto v : modtest::run (lfo, 256))
    {
        ASSERT_TRUE (std::isfinite (v));
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
    }

    // A rate that is not a number ends at the bottom of the range, the same 0.01 Hz as setting 0.
    EXPECT_NEAR (lfo.getRate(), 0.01f, 1.0e-6f);
}

TEST_F (LfoFixture, PublishesItsPhaseThroughTheRecord)
{
    params.rate = 1.0f;
    modtest::run (lfo, 300);
    EXPECT_EQ (params.phaseDisplay.load(), lfo.getPhase());
    // Without this check the comparison above would also pass if both values had stayed at 0.
    EXPECT_GT (lfo.getPhase(), 0.0f);
}
