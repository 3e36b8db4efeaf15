/*
 * Renders the macro engine into an eight-channel buffer, channel i holding macro i, and checks how
 * each output approaches its value. The tests write params.value directly and the next generate
 * call picks it up.
 */
#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "modulation/KovaMod_MacroEngine.h"

// Macros 1-4 glide over 10 ms (one step fewer than exact), 5-8 switch at once.
namespace
{
    struct MacroFixture : public ::testing::Test
    {
        MacroParams params;
        KovaMod_MacroEngine macros { params };
        juce::AudioBuffer<float> block { 8, 512 };

        void SetUp() override { macros.prepare ({ 48000.0, 512, 8 }); }

        void run (int n = 512)
        {
            macros.generate (juce::dsp::AudioBlock<float> (block), 0.0f, true, -1, false, n);
        }
    };
}

TEST_F (MacroFixture, KnobGlidesOver479SamplesButtonSwitchesAtOnce)
{
    // 10 ms at 48 kHz are 480 samples, one fewer is 479.
    EXPECT_EQ (macros.getGlideLength(), 479);
    params.value[0] = 1.0f;
    params.value[4] = 1.0f;
    run();

    EXPECT_NEAR (block.getSample (0, 0), 1.0f / 479.0f, 1.0e-6f);
    // Sample j holds (j + 1) / 479, so sample 99 is at 100 / 479 and sample 478 is the first at
    // the full value.
    EXPECT_NEAR (block.getSample (0, 99), 100.0f / 479.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ (block.getSample (0, 478), 1.0f);
    EXPECT_FLOAT_EQ (block.getSample (0, 511), 1.0f);
    EXPECT_EQ (block.getSample (4, 0), 1.0f);
    EXPECT_EQ (block.getSample (1, 0), 0.0f);
}

TEST_F (MacroFixture, ANewValueMidGlideGlidesOnFromWhereItIs)
{
    params.value[1] = 1.0f;
    run (240);
    const auto reached = block.getSample (1, 239);
    params.value[1] = 0.0f;
    run (10);
    // The new glide again takes the full 479 steps from the level reached, about 240 / 479 =
    // 0.501, so its first step is reached / 479.
    EXPECT_NEAR (block.getSample (1, 0), reached - reached / 479.0f, 1.0e-5f);
}

TEST_F (MacroFixture, AtFiftyHertzTheKnobsJump)
{
    // 10 ms are only half a sample here, which leaves no room for a glide.
    macros.prepare ({ 50.0, 512, 8 });
    params.value[2] = 0.6f;
    run (4);
    EXPECT_FLOAT_EQ (block.getSample (2, 0), 0.6f);
}

TEST_F (MacroFixture, OutOfRangeValuesAreLimited)
{
    // Both values go to macros of the switching kind, so the limited result is visible in the
    // first sample.
    params.value[5] = std::numeric_limits<float>::quiet_NaN();
    params.value[6] = 7.0f;
    run (4);
    EXPECT_EQ (block.getSample (5, 0), 0.0f);
    EXPECT_EQ (block.getSample (6, 0), 1.0f);
}
