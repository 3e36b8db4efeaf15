#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/StepClock.h"
#include "modulation/SwingWarpTable.h"

namespace
{
juce::dsp::ProcessSpec setupFor (double sampleRate, int maxBlock = 4096)
{
    return { sampleRate, (juce::uint32) maxBlock, 1 };
}

struct ClockFixture
{
    ClockFixture (double sampleRate, double bpm, StepClock::Settings s)
        : settings (s)
    {
        clock.prepare (setupFor (sampleRate));
        clock.setBpm (bpm);
        phases.prepare (4096);
        clock.renderPhases (phases, 0.0, 0, settings, 1);
    }

    StepClock clock;
    PhaseBlock phases;
    StepClock::Settings settings;
};
} // namespace

struct ClockFigures
{
    double bpm;
    double sampleRate;
    int division;
    int type;
    double samplesPerBeat;
    double samplesPerTick;
    double stepSamples; // one step of the 16-step cycle
    double stepTicks;
};

class StepClockFigures : public ::testing::TestWithParam<ClockFigures>
{
};

TEST_P (StepClockFigures, MatchTempoRateAndDivision)
{
    const auto c = GetParam();
    ClockFixture f (c.sampleRate, c.bpm, { c.division, c.type });

    EXPECT_DOUBLE_EQ (f.clock.getSamplesPerBeat(), c.samplesPerBeat);
    EXPECT_NEAR (f.clock.getSamplesPerTick(), c.samplesPerTick, 1e-9);
    EXPECT_NEAR (1.0 / (16.0 * f.clock.getRate()), c.stepSamples, 1e-3);
    EXPECT_EQ (StepClock::stepLengthTicks (c.division, c.type), c.stepTicks);
}

INSTANTIATE_TEST_SUITE_P (
    Table,
    StepClockFigures,
    ::testing::Values (
        // bpm, rate, div, type, samples/beat, samples/tick, step samples, step ticks
        ClockFigures { 120, 48000, 7, 0, 24000, 49.99, 6000, 120 },     // 50 x 99.999999 floors to 49.99
        ClockFigures { 120, 44100, 7, 0, 22050, 45.93, 5512.5, 120 },   // 45.9375 truncated
        ClockFigures { 120, 48000, 7, 1, 24000, 49.99, 4000, 80 },      // triplet: rate x 1.5, ticks x 0.67
        ClockFigures { 120, 48000, 7, 2, 24000, 49.99, 6000 / 0.666667, 180 }, // dotted
        ClockFigures { 90, 48000, 5, 0, 32000, 66.66, 32000, 480 },     // quarter-note steps
        ClockFigures { 140, 96000, 9, 0, 96000 * 60.0 / 140.0, 85.71, 96000 * 60.0 / 140.0 / 16.0, 30 }, // 64th steps
        ClockFigures { 120, 48000, 0, 0, 24000, 49.99, 6000 * 128, 15360 },
        ClockFigures { 120, 48000, 3, 2, 24000, 49.99, 6000 * 16 / 0.666667, 2880 },
        ClockFigures { 120, 48000, 12, 0, 24000, 49.99, 1500, 30 },     // division clamped to 9
        ClockFigures { 120, 48000, -3, 1, 24000, 49.99, 6000 * 128 / 1.5, 10291 }));

TEST (StepClock, SyncsToTheSongPosition)
{
    ClockFixture f (48000, 120, {});

    // 4.25 quarters at one bar per cycle: 1/16 into the second cycle.
    f.clock.renderPhases (f.phases, 4.25, 0, f.settings, 2);
    EXPECT_NEAR (f.phases[0], 0.0625 + 1.0 / 96000.0, 1e-12); // already one increment past the sync
    EXPECT_NEAR (f.phases[1], 0.0625 + 2.0 / 96000.0, 1e-12);
    EXPECT_EQ (std::floor (0.0625 * 15.998), 0.0); // a phase of exactly 1/16 still counts as step 0
    EXPECT_NEAR (f.clock.getPhase(), 0.0625 + 2.0 / 96000.0, 1e-12);
    EXPECT_EQ (f.clock.getLastPosition(), 4.25);
}

TEST (StepClock, NegativeSongPositionGivesNoPositionUntilZero)
{
    ClockFixture f (48000, 120, {});
    const auto quartersPerSample = 120.0 / 60.0 / 48000.0;

    // Five bars and 100 samples before the song start: the marker holds for the whole block,
    // not merely until the phase passes the next cycle line 100 samples on.
    f.clock.renderPhases (f.phases, -(5.0 * 96000.0 + 100.0) * quartersPerSample, 0, f.settings, 1000);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (f.phases[i], PhaseBlock::noPosition) << i;

    // 100 samples before the song start: the phase begins where the song does.
    f.clock.renderPhases (f.phases, -100.0 * quartersPerSample, 0, f.settings, 1000);

    for (int i = 0; i < 98; ++i)
        ASSERT_EQ (f.phases[i], PhaseBlock::noPosition) << i;

    for (int i = 101; i < 1000; ++i)
        ASSERT_NEAR (f.phases[i], (i + 1 - 100) / 96000.0, 1e-9) << i;
}

TEST (StepClock, MissingOrZeroTempoKeepsTheLastUsableTempo)
{
    StepClock clock;
    clock.prepare (setupFor (48000));
    clock.setBpm (0.0);
    EXPECT_EQ (clock.getBpm(), StepClock::fallbackBpm);

    clock.setBpm (90.0);
    clock.setBpm (0.0);
    clock.setBpm (-10.0);
    clock.setBpm (std::numeric_limits<double>::quiet_NaN());
    clock.setBpm (std::numeric_limits<double>::infinity());
    EXPECT_EQ (clock.getBpm(), 90.0);

    PhaseBlock phases;
    phases.prepare (64);
    clock.renderPhases (phases, 1.0, 0, {}, 64);
    EXPECT_TRUE (std::isfinite (clock.getSamplesPerBeat()));
    EXPECT_TRUE (std::isfinite (clock.getRate()));
    EXPECT_TRUE (std::isfinite (phases[63]));
}

TEST (StepClock, NonFiniteSongPositionLetsThePhaseRunOn)
{
    ClockFixture f (48000, 120, {});
    f.clock.renderPhases (f.phases, 4.25, 0, f.settings, 10);
    f.clock.renderPhases (f.phases, std::numeric_limits<double>::quiet_NaN(), 0, f.settings, 10);
    EXPECT_NEAR (f.phases[9], 0.0625 + 20.0 / 96000.0, 1e-12);
}

TEST (StepClock, NewSettingsAndTempoChangeTheRate)
{
    ClockFixture f (48000, 120, {});
    const auto straight = f.clock.getRate();

    f.clock.renderPhases (f.phases, 0.0, 0, { 6, 0 }, 1); // two bars per cycle
    EXPECT_DOUBLE_EQ (f.clock.getRate(), straight / 2.0);

    f.clock.setBpm (240.0);
    f.clock.renderPhases (f.phases, 0.0, 0, { 6, 0 }, 1);
    EXPECT_DOUBLE_EQ (f.clock.getRate(), straight);
    EXPECT_DOUBLE_EQ (f.clock.getSamplesPerBeat(), 12000.0);
}

// The phases come from the host's per-block song position, so the same transport played in
// any block size must give the same phase (and the same step) at every absolute sample.
class StepClockBlockSize : public ::testing::TestWithParam<int>
{
protected:
    static std::vector<double> play (int blockSize, double swingPoint)
    {
        constexpr double sampleRate = 44100.0;
        constexpr double bpm = 133.0;
        constexpr int total = 8 * 4096 + 777;
        const double startPpq = -0.7; // more than one cycle before the song start

        StepClock clock;
        clock.prepare (setupFor (sampleRate, blockSize));
        clock.setBpm (bpm);
        PhaseBlock phases;
        phases.prepare (blockSize);
        SwingWarpTable swing;
        swing.setSwingPoint (swingPoint);

        std::vector<double> out;
        for (int start = 0; start < total; start += blockSize)
        {
            const auto n = std::min (blockSize, total - start);
            const auto ppq = startPpq + start * bpm / 60.0 / sampleRate;
            clock.renderPhases (phases, ppq, 0, { 9, 1 }, n); // a cycle of 2/3 quarter
            swing.apply (phases.getView (n), n);
            out.insert (out.end(), phases.getReadPointer(), phases.getReadPointer() + n);
        }
        return out;
    }

    static int stepOf (double x) { return x < 0.0 ? -1 : std::min (15, (int) std::floor (x * 15.998)); }
};

TEST_P (StepClockBlockSize, PhasesMatchAcrossBlockSizes)
{
    for (const auto swingPoint : { 1.0, 1.3 })
    {
        const auto reference = play (4096, swingPoint);
        const auto other = play (GetParam(), swingPoint);
        ASSERT_EQ (reference.size(), other.size());

        for (size_t i = 0; i < reference.size(); ++i)
        {
            ASSERT_NEAR (other[i], reference[i], 1e-9) << "sample " << i;
            ASSERT_EQ (stepOf (other[i]), stepOf (reference[i])) << "sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, StepClockBlockSize, ::testing::Values (32, 512, 1000, 4096));
