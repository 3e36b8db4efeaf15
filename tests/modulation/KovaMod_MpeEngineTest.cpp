/*
 * Checks how fast the envelope loops, what it plays before and after a table arrives, and how
 * often it publishes its position. The record carries the settings and the table, the engine reads
 * both while it runs, and tempo comes in separately through setBpm.
 */
#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_MpeEngine.h"

// The envelope's loop speeds and table hand-over.
namespace
{
    struct MpeFixture : public ::testing::Test
    {
        modtest::Records records;
        MpeEnvParams& params = records.envelope[0];
        KovaMod_MpeEngine envelope { params, 0 };

        void SetUp() override { modtest::prepare (envelope); }

        void handRamp()
        {
            std::array<float, 1024> ramp;

            // The ramp rises from 0 to exactly 1, so an output sample tells directly how far the
            // cycle has run.
            for (size_t i = 0; i < ramp.size(); ++i)
                ramp[i] = (float) i / 1023.0f;

            params.handOverTable (ramp.data(), 1024);
        }
    };
}

struct EnvelopeRateCase
{
    bool sync;
    float freeRate, syncStep, bpm, hz;
};

class EnvelopeRate : public MpeFixture, public ::testing::WithParamInterface<EnvelopeRateCase> {};

TEST_P (EnvelopeRate, LoopsAtItsSpeed)
{
    const auto c = GetParam();
    params.sync = c.sync;
    params.freeRate = c.freeRate;
    params.syncRate = c.syncStep;
    envelope.setBpm (c.bpm);
    modtest::run (envelope, 16);
    EXPECT_NEAR (envelope.getRate(), c.hz, c.hz * 1.0e-4f);
}

// At 120 bpm a quarter note lasts half a second, hence 2 Hz, and 16 bars are 64 beats or 32 s.
// Step 12 is the quarter note here, whereas the LFO tests reach theirs at step 14. The free rate
// is 0.01 * 1000^setting, so the middle setting gives sqrt (0.01 * 10) = 0.3162 Hz.
INSTANTIATE_TEST_SUITE_P (Envelope, EnvelopeRate, ::testing::Values (
    EnvelopeRateCase { true, 0.5f, 12.0f, 120.0f, 2.0f },      // 1/4 bar: one cycle per half second
    EnvelopeRateCase { true, 0.5f, 0.0f, 120.0f, 32.0f },      // 1/64
    EnvelopeRateCase { true, 0.5f, 27.0f, 120.0f, 1.0f / 32.0f }, // 16 bars
    EnvelopeRateCase { true, 0.5f, 12.0f, 0.0f, 2.0f },        // tempo 0 counts as 120
    EnvelopeRateCase { true, 0.5f, 12.0f, 5.0f, 2.0f / 12.0f }, // tempo 5 counts as 10
    EnvelopeRateCase { true, 0.5f, 99.0f, 120.0f, 1.0f / 32.0f }, // beyond the last step: 16 bars
    EnvelopeRateCase { false, 0.0f, 12.0f, 120.0f, 0.01f },
    EnvelopeRateCase { false, 1.0f, 12.0f, 120.0f, 10.0f },
    EnvelopeRateCase { false, 0.5f, 12.0f, 120.0f, 0.3162278f }));

TEST_F (MpeFixture, SilentUntilATableArrivesThenPlaysItAsOneCycle)
{
    for (auto v : modtest::run (envelope, 256))
        ASSERT_EQ (v, 0.0f);

    handRamp();
    params.freeRate = 1.0f; // 10 Hz: 4800 samples per cycle
    // 12 * 512 = 6144 samples contain the first wrap, which comes near sample 4800.
    const auto cycle = modtest::runBlocks (envelope, 12, 512);

    // The check stops 100 samples before the expected wrap, because the 256 silent samples may
    // already have moved the phase a little.
    for (size_t j = 1; j < 4700; ++j)
        ASSERT_GE (cycle[j], cycle[j - 1]) << j;

    // Sample 4790 lies at about 4790 / 4800 = 0.998 of the cycle; sample 4810 is about 0.002 into
    // the next.
    EXPECT_GT (cycle[4790], 0.99f);
    EXPECT_LT (cycle[4810], 0.01f) << "drops back at the wrap";
}

TEST_F (MpeFixture, PublishesItsPositionAboutEvery1000Samples)
{
    handRamp();
    params.freeRate = 1.0f;
    modtest::run (envelope, 100);
    const auto first = params.playPositionDisplay.load();
    EXPECT_NEAR (first, envelope.getPhase(), 1.0e-4f) << "the first block publishes at once";

    modtest::run (envelope, 500);
    // Only 500 samples have passed since the first publication, so the old value must still stand.
    // The next block brings the count to 1000.
    EXPECT_EQ (params.playPositionDisplay.load(), first);
    modtest::run (envelope, 500);
    EXPECT_NEAR (params.playPositionDisplay.load(), envelope.getPhase(), 1.0e-4f);
}
