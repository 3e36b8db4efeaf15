#include <cmath>
#include <cstring>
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

// The phases are written in closed form over stretches where the running sum's rounding cannot
// change; they must be the running sum's values bit for bit, wherever the phase starts, whatever
// the rate: across powers of two and whole cycles, from zero and from tiny or negative phases,
// with rates that round halfway (to even) or to nothing.
namespace
{
struct PhaseRun
{
    double start;
    double rate;
    int length;
};

/** The running sum as the clock used to write it. */
std::vector<double> runningSum (double phase, double rate, int length, double& end)
{
    std::vector<double> out ((size_t) length);

    for (auto& v : out)
    {
        phase += rate;
        v = phase >= 0.0 ? std::fmod (phase, 1.0) : PhaseBlock::noPosition;
    }

    end = phase;
    return out;
}

std::vector<PhaseRun> phaseRuns()
{
    constexpr auto ulpBelowOne = 1.0 / 9007199254740992.0; // 2^-53, the unit of [0.5, 1)
    std::vector<PhaseRun> runs {
        { 0.0, 1.0 / 96000.0, 20000 },                    // from zero through every power of two up to 1
        { 0.999, 1.0 / 16000.0, 8192 },                   // through a whole cycle
        { 0.3, 1.0 / 300.0, 20000 },                      // cycles 1.x, 2.x (the cycle 3 inside [2, 4)) and on
        { 1.0e-300, 1.0 / 96000.0, 100 },                 // far below the closed form's range
        { -0.01, 1.0 / 96000.0, 2000 },                   // negative until the song start
        { 0.7, 0.0, 64 },                                 // a stopped rate
        { 0.7, ulpBelowOne * 0.25, 64 },                  // a rate that rounds to nothing
        { 0.7, ulpBelowOne * 0.5, 64 },                   // exactly halfway: ties to even
        { 0.7 + ulpBelowOne, ulpBelowOne * 0.5, 64 },     // the same from an odd last bit
        { 0.6, ulpBelowOne * (8191.0 + 0.5), 5000 },      // halfway with an odd whole part
        { 0.6, ulpBelowOne * (8192.0 + 0.5), 5000 },      // halfway with an even whole part
    };

    juce::Random random (20240611);

    for (int i = 0; i < 300; ++i)
        runs.push_back ({ random.nextDouble() * (i % 3 == 0 ? 3.0 : 1.0),
                          std::pow (10.0, -7.0 + 5.0 * random.nextDouble()),
                          1 + random.nextInt (6000) });

    return runs;
}
} // namespace

TEST (StepClock, ClosedFormPhasesAreTheRunningSumBitForBit)
{
    for (const auto& run : phaseRuns())
    {
        double expectedEnd = 0.0;
        const auto expected = runningSum (run.start, run.rate, run.length, expectedEnd);

        auto phase = run.start;
        std::vector<double> out ((size_t) run.length, -7.0);
        StepClock::advancePhases (phase, run.rate, out.data(), run.length);

        SCOPED_TRACE (juce::String (run.start, 17) + " + " + juce::String (run.rate, 17) + " x " + juce::String (run.length));
        ASSERT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (double)), 0);
        ASSERT_EQ (std::memcmp (&phase, &expectedEnd, sizeof (double)), 0);
    }
}
