/*
 * Checks the maths the modulators share against values that can be worked out by hand. Rate tests
 * turn a normalised setting into hertz, either through tempo divisions or along a logarithmic
 * curve. Shape tests evaluate the numbered curves directly and then through their interpolated
 * lookup table. The phase ramp must be prepared with a sample rate before it is given a rate, a
 * phase or a host position, and the lag smoother takes its coefficients before it processes a
 * block.
 */
#include <gtest/gtest.h>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/LogInterpolate.h"
#include "modulation/PhaseRamp.h"
#include "modulation/WaveShapeFactory.h"

// The shared pieces of the modulators: tempo divisions, free-rate mapping, shapes, shape tables,
// the phase ramp and the lag smoother.

struct DivisionCase
{
    float choice;
    float bpm;
    float hz;
};

class SyncRate : public ::testing::TestWithParam<DivisionCase> {};

TEST_P (SyncRate, GivesTheDivisionsRate)
{
    const auto c = GetParam();
    // The tolerance scales with the expected rate, so slow and fast divisions are held to the same
    // relative accuracy.
    EXPECT_NEAR (KovaMod2_EngineBase::syncRateToHz (c.choice, c.bpm), c.hz, c.hz * 1.0e-5f);
}

// The choice is scaled by 26.9999 and truncated to an index: 0.5 gives 13.49, so 13, and 1.0 gives
// 26. Rows aimed at an exact index add 1.0e-6, because rounding could otherwise truncate to the
// index below. At 120 bpm a quarter note lasts 0.5 s, so a 1/2 triplet of 4/3 beats lasts 0.667 s
// and runs at 1.5 Hz.
INSTANTIATE_TEST_SUITE_P (Modulators, SyncRate, ::testing::Values (
    DivisionCase { 0.0f, 120.0f, 0.03125f },               // 16 bars of 2 s
    DivisionCase { 1.0f, 120.0f, 32.0f },                  // 1/64
    DivisionCase { 0.5f, 120.0f, 1.5f },                   // index 13: 1/2 triplet
    DivisionCase { 14.0f / 26.9999f + 1.0e-6f, 120.0f, 2.0f }, // index 14: 1/4
    DivisionCase { 12.0f / 26.9999f + 1.0e-6f, 120.0f, 0.666667f * 2.0f }, // 1/4 dotted
    DivisionCase { 8.0f / 26.9999f + 1.0e-6f, 60.0f, 0.25f },  // one bar at 60 bpm
    DivisionCase { std::numeric_limits<float>::quiet_NaN(), 120.0f, 0.03125f }, // not a number: the slowest
    DivisionCase { 3.0f, 120.0f, 32.0f }));                // beyond 1: the fastest

// The mapping is 0.01 * (max / 0.01)^v, so the middle setting gives the geometric mean of the
// ends: sqrt (0.01 * 20) = 0.4472 and sqrt (0.01 * 299) = 1.7292.
TEST (FreeRate, MapsLogarithmicallyFromOneHundredthHz)
{
    EXPECT_NEAR (KovaMod2_EngineBase::freeRateHz (0.5f, 20.0f), 0.4472136f, 1.0e-5f);
    EXPECT_NEAR (KovaMod2_EngineBase::freeRateHz (0.0f, 20.0f), 0.01f, 1.0e-7f);
    EXPECT_NEAR (KovaMod2_EngineBase::freeRateHz (1.0f, 299.0f), 299.0f, 1.0e-3f);
    EXPECT_NEAR (KovaMod2_EngineBase::freeRateHz (0.5f, 299.0f), 1.7291617f, 1.0e-4f);
    EXPECT_NEAR (logInterpolate (0.5, 0.01, 20.0), 0.4472136, 1.0e-5);
}

struct ShapeCase
{
    int type;
    float x;
    float level;
};

// The plain TEST cases below may reuse the name Shape, because the parameterised ones are
// registered under the prefix "Modulators/".
class Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (Shape, HasItsLevel)
{
    const auto c = GetParam();
    EXPECT_NEAR (WaveShapeFactory::makeShape (c.type) (c.x), c.level, 2.0e-4f) << "shape " << c.type << " at " << c.x;
}

INSTANTIATE_TEST_SUITE_P (Modulators, Shape, ::testing::Values (
    ShapeCase { 0, 0.0f, 0.0f }, ShapeCase { 0, 0.5f, 1.0f }, ShapeCase { 1, 0.0f, 1.0f },
    ShapeCase { 2, 0.25f, 0.5f }, ShapeCase { 3, 0.0f, 1.0f }, ShapeCase { 3, 0.5f, 0.0f },
    ShapeCase { 4, 0.5f, 1.0f }, ShapeCase { 6, 0.3f, 0.3f }, ShapeCase { 7, 0.5f, 0.5f }, ShapeCase { 7, 0.25f, 0.5f * 0.14358729f * 1.0f },
    ShapeCase { 8, 0.0f, 0.0f }, ShapeCase { 8, 1.0f, 1.0f }, ShapeCase { 9, 0.3f, 0.7f },
    ShapeCase { 11, 0.5f, 0.9375f }, ShapeCase { 12, 0.5f, 0.5f }, ShapeCase { 12, 1.0f, 1.0f },
    ShapeCase { 13, 0.0f, 1.0f }, ShapeCase { 14, 0.5f, 1.0f }, ShapeCase { 14, 0.51f, 0.0f },
    ShapeCase { 15, 0.25f, 0.003183f }, ShapeCase { 15, 0.75f, 0.996817f }, ShapeCase { 17, 0.3f, 1.0f },
    ShapeCase { 19, 0.5f, 0.5f }, ShapeCase { 20, 0.4f, 0.333333f }, ShapeCase { 20, 0.9f, 1.0f }));

// Results are compared exactly, since a fallback must run the same formula as the shape it falls
// back to. Number 16 repeats shape 15; the other three fall back to shape 0.
TEST (Shape, UnknownNumbersAndTheDuplicatesFallBack)
{
    for (auto x : { 0.0f, 0.2f, 0.5f, 0.77f })
    {
        EXPECT_EQ (WaveShapeFactory::evaluate (18, x), WaveShapeFactory::evaluate (0, x));
        EXPECT_EQ (WaveShapeFactory::evaluate (21, x), WaveShapeFactory::evaluate (0, x));
        EXPECT_EQ (WaveShapeFactory::evaluate (-3, x), WaveShapeFactory::evaluate (0, x));
        EXPECT_EQ (WaveShapeFactory::evaluate (16, x), WaveShapeFactory::evaluate (15, x));
    }
}

TEST (Shape, TableReadsInterpolateBetweenThe128Points)
{
    ShapeTable table;
    // Shape 6 rises in a straight line, which linear interpolation reproduces, so even a phase
    // between two points must read back as itself.
    buildShapeTable (table, 6);
    EXPECT_NEAR (readShape (table, 0.37f), 0.37f, 1.0e-6f);

    // Shape 14 drops from 1 to 0 just after 0.5. Point 63 of the table lies at 0.496 and point 64
    // at 0.504, so the jump becomes a slope between them and its middle reads 0.5.
    buildShapeTable (table, 14);
    EXPECT_NEAR (readShape (table, 63.0f / 127.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (readShape (table, 63.5f / 127.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (readShape (table, 64.0f / 127.0f), 0.0f, 1.0e-6f);
    EXPECT_EQ (readShape (table, 2.0f), readShape (table, 1.0f)) << "out-of-range phases are limited";
}

TEST (Saturation, IsTheRationalTanh)
{
    EXPECT_NEAR (tanhSaturate (2.0f), 0.9640f, 2.0e-4f);
    EXPECT_EQ (tanhSaturate (0.0f), 0.0f);
}

TEST (PhaseRamp, SampleRateFloorAndWorkBufferFromTheLargestBlock)
{
    PhaseRamp<float> ramp;
    ramp.prepare ({ 500.0, 8, 1 });
    EXPECT_EQ (ramp.getSampleRate(), 1000.0f);

    // A block far beyond 4096 samples is written whole.
    PhaseRamp<double> big;
    big.prepare ({ 48000.0, 8192, 1 });
    big.setRateNow (1.0);
    juce::AudioBuffer<double> phases (1, 8192);
    phases.clear();
    big.process (juce::dsp::AudioBlock<double> (phases), 8192);
    // Sample n holds n * rate / sampleRate, with the starting phase in sample 0. The buffer was
    // cleared, so a block written only in part would leave 0 here.
    EXPECT_NEAR (phases.getSample (0, 8191), 8191.0 / 48000.0, 1.0e-9);
}

TEST (PhaseRamp, ReportsWrapsAndGlidesOverTenMilliseconds)
{
    PhaseRamp<float> ramp;
    ramp.prepare ({ 48000.0, 512, 1 });
    juce::AudioBuffer<float> phases (1, 512);

    ramp.setRateNow (0.0f);
    // Setting the phase directly fixes the start of the block; the wrap case below continues from
    // this same 0.3, as rate 0 did not move it.
    ramp.phase = 0.3f;
    EXPECT_FALSE (ramp.process (juce::dsp::AudioBlock<float> (phases), 512)) << "rate 0 ends where it started";

    ramp.setRateNow (84.375f); // 512 samples = 0.9 cycles: from 0.3 to 0.2
    EXPECT_TRUE (ramp.process (juce::dsp::AudioBlock<float> (phases), 512));

    ramp.setRateNow (0.0f);
    ramp.phase = 0.0f;
    // setRateNow jumps, while setTargetRate glides from the current rate. Halfway, at sample 240,
    // the rate is 24 Hz, so neighbouring samples differ by 24 / 48000. The phase stays below 1 for
    // the whole block, so no wrap disturbs these differences.
    ramp.setTargetRate (48.0f); // reached after 480 samples
    ramp.process (juce::dsp::AudioBlock<float> (phases), 512);
    const auto last = phases.getSample (0, 511) - phases.getSample (0, 510);
    EXPECT_NEAR (last, 48.0f / 48000.0f, 1.0e-6f);
    EXPECT_NEAR (phases.getSample (0, 240) - phases.getSample (0, 239), 24.0f / 48000.0f, 2.0e-7f);
}

// Tempo and rate come first because they decide how many cycles a beat holds, here 2 * 60 / 120 =
// 1. Position 5.25 therefore leaves 0.25, and a negative position wraps upwards, so -0.25 becomes
// 0.75.
TEST (PhaseRamp, SyncedPhaseFollowsTheHostPosition)
{
    PhaseRamp<float> ramp;
    ramp.prepare ({ 48000.0, 512, 1 });
    ramp.setBpm (120.0f);
    ramp.setRateNow (2.0f); // a quarter note at 120 bpm
    ramp.syncToPpq (5.25);
    EXPECT_NEAR (ramp.phase, 0.25f, 1.0e-5f);
    ramp.syncToPpq (-0.25);
    EXPECT_NEAR (ramp.phase, 0.75f, 1.0e-5f);
}

TEST (LagSmoother, CoefficientAndTinyStatesSnapToZero)
{
    // The coefficient is one over a length in samples: 3 * 48000 / 5 = 28800.
    EXPECT_NEAR (LagSmoother::coefficientFor (1.0f, 3.0f, 48000.0f), 1.0f / 28800.0f, 1.0e-9f);
    EXPECT_NEAR (LagSmoother::coefficientFor (0.0f, 3.0f, 1000.0f), 0.1f, 1.0e-7f) << "never below 10 samples";

    LagSmoother smoother;
    smoother.setCoefficients (0.5f, 0.5f);
    // A coefficient of 0.5 moves the state from 0 to about 5.0e-9, small enough to be replaced by
    // an exact zero.
    float data[] { 1.0e-8f };
    float* channels[] { data };
    smoother.process (juce::dsp::AudioBlock<float> (channels, 1, 1), 1);
    EXPECT_EQ (smoother.getState (0), 0.0f);
}
