/*
 * Checks what the engine base offers to its engines, namely the modulation sum and the step range,
 * together with the rest event and the buffer that the sum reads. The fixture fills the buffer
 * with known values, takes a view of it and passes that view to modulationSum with two source and
 * depth pairs and a sample index. An engine without behaviour of its own stands in, so the results
 * come from the base.
 */
#include <gtest/gtest.h>

#include "common/EventRecords.h"
#include "engine/KovaSeqEngBase.h"
#include "common/ModSourceBuffer.h"

namespace
{
    /** The smallest engine: only what the base requires. */
    class NullEngine : public KovaSeqEngBase
    {
    public:
        void step (const SeqStepContext&, SeqStepResult&) override {}
        void setModulationBlock (ModSourceView) override {}

        // Gives the tests a public way to the base's range check.
        bool validStep (int index) const { return isValidStep (index); }
    };

    constexpr int blockLength = 8;

    /** Channel c holds c/12 everywhere except channel 2, which ramps 0.1, 0.2 .. 0.8,
        and channel 11 (macro 8), which holds 1. */
    struct ModulationFixture : public ::testing::Test
    {
        ModulationFixture()
        {
            buffer.prepare (blockLength);
            auto& b = buffer.getBuffer();

            for (int c = 0; c < ModSourceBuffer::numChannels; ++c)
                for (int i = 0; i < blockLength; ++i)
                    b.setSample (c, i, (float) c / 12.0f);

            for (int i = 0; i < blockLength; ++i)
            {
                // Runs after the general fill and overwrites it for two channels. The ramp gives
                // each sample its own value, so a reading shows which sample it came from.
                b.setSample (2, i, 0.1f * (float) (i + 1));
                b.setSample (11, i, 1.0f);
            }
        }

        ModSourceBuffer buffer;
        NullEngine engine;
    };

    struct SumCase
    {
        // Shown in the failure message; with its spaces it could not serve as a gtest case name.
        const char* name;
        // Sources count from 1, so source 3 reads channel 2, the ramp; 0 marks an empty slot.
        int source1;
        double depth1;
        int source2;
        double depth2;
        // An index into the view, or -1 for the largest value in it.
        int sampleIndex;
        double expected; // in terms of the shaped depths, filled by the fixture
    };

    class ModulationSumCases : public ModulationFixture,
                               public ::testing::WithParamInterface<SumCase> {};

    TEST_P (ModulationSumCases, Sum)
    {
        const auto c = GetParam();
        const auto block = buffer.getBlock (blockLength);
        EXPECT_NEAR (engine.modulationSum (block, c.source1, c.depth1, c.source2, c.depth2, c.sampleIndex),
                     c.expected, 1.0e-5) << c.name;
    }

    // Also the middle figure of table 0 in the easing test, there rounded to 0.4061.
    constexpr double f05 = 0.406127; // depthCurve(0.5)

    // Two full slots would add up to 2 and are held at 0.999999. In "slots add", source 7 reads
    // channel 6, which holds 0.5, so the sum is 0.406127 - 0.5 = -0.093873. An index at the block
    // length gives 0 and does not fall back to the last sample.
    INSTANTIATE_TEST_SUITE_P (Figures, ModulationSumCases, ::testing::Values (
        SumCase { "both slots empty", 0, 1.0, 0, 1.0, -1, 0.0 },
        SumCase { "source 0 reads nothing", 0, 0.5, 0, 0.0, 0, 0.0 },
        SumCase { "depth 0 adds nothing", 12, 0.0, 12, 0.0, -1, 0.0 },
        SumCase { "two full slots clamp below 1", 12, 1.0, 12, 1.0, -1, 0.999999 },
        SumCase { "two full negative slots clamp above -1", 12, -1.0, 12, -1.0, 3, -0.999999 },
        SumCase { "source 12 reads macro 8, clamped", 12, 1.0, 0, 0.0, 0, 0.999999 },
        SumCase { "block maximum for index -1", 3, 1.0, 0, 0.0, -1, 0.8 },
        SumCase { "first sample for index 0", 3, 1.0, 0, 0.0, 0, 0.1 },
        SumCase { "sample 4", 3, 1.0, 0, 0.0, 4, 0.5 },
        SumCase { "depth shaped at use", 12, 0.5, 0, 0.0, 0, f05 },
        SumCase { "negative depth", 12, -0.5, 0, 0.0, 0, -f05 },
        SumCase { "slots add", 12, 0.5, 7, -1.0, 0, f05 - 6.0 / 12.0 },
        SumCase { "source beyond the view is ignored", 13, 1.0, 0, 0.0, 0, 0.0 },
        SumCase { "sample beyond the view is ignored", 12, 1.0, 0, 0.0, blockLength, 0.0 }));

    TEST_F (ModulationFixture, ReadsRelativeToTheViewStart)
    {
        // The view holds 0.3, 0.4 and 0.5. Index 0 must give 0.3 and not the buffer's first 0.1,
        // and the maximum must be 0.5 and not the 0.8 beyond the view's end.
        const auto view = buffer.getBlock (blockLength).getSubBlock (2, 3); // samples 2, 3, 4
        EXPECT_NEAR (engine.modulationSum (view, 3, 1.0, 0, 0.0, 0), 0.3, 1.0e-6);
        EXPECT_NEAR (engine.modulationSum (view, 3, 1.0, 0, 0.0, -1), 0.5, 1.0e-6);
    }

    TEST_F (ModulationFixture, ClampIsTheSinglePrecisionConstant)
    {
        const auto sum = engine.modulationSum (buffer.getBlock (blockLength), 12, 1.0, 12, 1.0, 0);
        // Compared exactly: 0.999999f widened to double differs slightly from the double 0.999999,
        // so a limit held in double precision would fail here.
        EXPECT_EQ (sum, (double) 0.999999f);
    }

    TEST (KovaSeqEngBase, StepRangeIsZeroToSixteenExclusive)
    {
        NullEngine engine;
        EXPECT_TRUE (engine.validStep (0));
        EXPECT_TRUE (engine.validStep (15));
        EXPECT_FALSE (engine.validStep (16));
        EXPECT_FALSE (engine.validStep (-1));
    }

    TEST (NoteEvent, DefaultIsTheRestEvent)
    {
        const NoteEvent rest;
        EXPECT_EQ (rest.id, -1);
        EXPECT_EQ (rest.sampleOffset, -1);
        EXPECT_FALSE (rest.tie);
        EXPECT_EQ (rest.lengthSamples, 0);
        EXPECT_EQ (rest.velocity, 0.0f);
        EXPECT_EQ (rest.note, -1);
        // isRest must agree with the defaults above, since a default event is what stands for a
        // silent step.
        EXPECT_TRUE (rest.isRest());
    }

    TEST (ModSourceBuffer, ViewsCoverTwelveChannelsAndMapSources)
    {
        ModSourceBuffer buffer;
        buffer.prepare (64);
        EXPECT_EQ (buffer.getBlock (16).getNumChannels(), 12u);
        EXPECT_EQ (buffer.getBlock (16).getNumSamples(), 16u);
        // Without an argument the view spans the whole prepared length.
        EXPECT_EQ (buffer.getBlock().getNumSamples(), 64u);
        EXPECT_EQ (ModSourceBuffer::channelForSource (1), 0);
        EXPECT_EQ (ModSourceBuffer::channelForSource (12), 11);
        // Numbers outside 1..12 give -1, which is no channel, so a caller has to test for it
        // before indexing.
        EXPECT_EQ (ModSourceBuffer::channelForSource (0), -1);
        EXPECT_EQ (ModSourceBuffer::channelForSource (13), -1);
    }
}
