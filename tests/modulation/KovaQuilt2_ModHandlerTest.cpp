#include <gtest/gtest.h>

#include "ModEngineTestHelpers.h"
#include "common/ModSourceBuffer.h"
#include "modulation/KovaQuilt2_ModHandler.h"

// The handler runs each unit's chosen engine into its channel, zero for a unit that is off, the
// macros into channels 4-11, and publishes one display level per unit every 40 ms of audio.
namespace
{
    struct HandlerFixture : public ::testing::Test
    {
        modtest::Records records;
        KovaQuilt2_ModHandler handler { records.group };
        ModSourceBuffer sources;

        void SetUp() override
        {
            sources.prepare (512);
            handler.prepare ({ 48000.0, 512, 2 });
            handler.seedRandom (5);
            juce::FloatVectorOperations::fill (sources.getBuffer().getWritePointer (0), 0.5f, 512);
        }

        void render (int n = 512, float ppq = 0.0f)
        {
            handler.renderBlock (sources.getBlock (n), ppq, true, -1, false, n);
        }

        float sample (int channel, int i) { return sources.getBuffer().getSample (channel, i); }

        bool channelIs (int channel, float value, int n = 512)
        {
            for (int i = 0; i < n; ++i)
                if (sample (channel, i) != value)
                    return false;

            return true;
        }
    };
}

TEST_F (HandlerFixture, AUnitSwitchedOffReadsExactlyZeroWhateverItsType)
{
    records.lfo[0].width = 0.0f; // an LFO at a constant 0.5 while on

    for (int type = 0; type < 5; ++type)
    {
        records.units.type[0] = type;
        records.units.on[0] = false;
        render();
        EXPECT_TRUE (channelIs (0, 0.0f)) << type;
    }

    records.units.type[0] = 0;
    records.units.on[0] = true;
    render();
    EXPECT_TRUE (channelIs (0, 0.5f));
}

TEST_F (HandlerFixture, UnitsTwoToFourFillTheirChannelsWhenSwitchedOn)
{
    for (size_t i = 1; i < 4; ++i)
    {
        records.lfo[i].width = 0.0f;
        records.lfo[i].offset = 0.1f * (float) i; // 0.6, 0.7, 0.8
    }

    render();
    EXPECT_TRUE (channelIs (1, 0.0f) && channelIs (2, 0.0f) && channelIs (3, 0.0f));

    for (size_t i = 1; i < 4; ++i)
        records.units.on[i] = true;

    render();

    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR (sample (i, 100), 0.5f + 0.1f * (float) i, 1.0e-6f);
}

TEST_F (HandlerFixture, TheTypePicksTheEngineFromTheNextBlockAndOthersStandStill)
{
    records.lfo[0].width = 1.0f;
    records.lfo[0].rate = 1.0f;
    render();
    const auto lfoPhase = records.lfo[0].phaseDisplay.load();

    records.units.type[0] = 3; // the envelope, all zeros until a table arrives
    render();
    EXPECT_TRUE (channelIs (0, 0.0f));
    EXPECT_EQ (records.lfo[0].phaseDisplay.load(), lfoPhase) << "the LFO's phase stood still";

    records.units.type[0] = 17; // out of range: the last engine (sample-and-hold)
    render();
    EXPECT_FALSE (channelIs (0, 0.0f));
}

TEST_F (HandlerFixture, MacrosFillChannelsFourToEleven)
{
    records.macros.value[7] = 1.0f;
    records.macros.value[4] = 1.0f;
    render();
    EXPECT_TRUE (channelIs (11, 1.0f));
    EXPECT_TRUE (channelIs (8, 1.0f));
    EXPECT_TRUE (channelIs (4, 0.0f));
}

TEST_F (HandlerFixture, DisplayIsRepublishedEveryFourthBlockOf512)
{
    EXPECT_EQ (handler.getDisplayHold(), 1919);
    records.lfo[0].width = 0.0f;
    records.units.on[0] = false;
    int publications = 0;
    float last = -1.0f;

    for (int block = 0; block < 16; ++block)
    {
        render();
        const auto now = records.display.values[0].load();

        if (now != last)
            ++publications;

        last = now;
        EXPECT_GE (now, 0.0f);
        EXPECT_LT (now, 1.0e-7f) << "an off unit publishes a value near, but not exactly, 0";
    }

    EXPECT_EQ (publications, 4);
}
