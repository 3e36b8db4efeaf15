/*
 * Checks how HostTransport turns what a host reports per block into the position the plug-in uses.
 * The tests feed a list of blocks, some without a position, through one transport and inspect the
 * result for each block. With carrying switched on, a rolling position moves on by the length of
 * the block before it, and quarter notes are derived from frame and tempo when the host gives
 * none. A stop, a relocation or a complete position from the host takes precedence over the
 * carried one.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/HostTransport.h"

namespace
{
using Position = HostTransport::Position;
using MaybePosition = juce::Optional<Position>;

constexpr double rate = 48000.0;

/** What jalv and Ardour hand the plug-in through JUCE's LV2 wrapper: a position only in blocks
    where the transport changed, with frame, speed and tempo but no quarter notes. */
Position lv2Position (juce::int64 frame, bool playing, juce::Optional<double> bpm, double sampleRate = rate)
{
    Position position;
    position.setTimeInSamples (frame);
    position.setTimeInSeconds ((double) frame / sampleRate);
    position.setIsPlaying (playing);
    position.setBpm (bpm);
    return position;
}

// An empty host means that the host sent no position for this block. The shorthand { {} } in the
// tests is such a block with the default 512 samples.
struct Block
{
    MaybePosition host;
    int length = 512;
};

// One transport sees all blocks in order, since the carried position depends on the blocks before.
// Result i belongs to block i.
std::vector<MaybePosition> play (const std::vector<Block>& blocks, double sampleRate = rate)
{
    HostTransport transport;
    transport.prepare (sampleRate, true);
    std::vector<MaybePosition> result;

    for (const auto& block : blocks)
        result.push_back (transport.positionForBlock (block.host, block.length));

    return result;
}

// A fatal assertion leaves only this helper, and the calling test goes on. The fallback of -1
// makes a missing frame fail the comparison.
void expectRollingAt (const MaybePosition& position, juce::int64 frame, double ppq)
{
    ASSERT_TRUE (position.hasValue());
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_EQ (position->getTimeInSamples().orFallback (-1), frame);
    ASSERT_TRUE (position->getPpqPosition().hasValue());
    EXPECT_NEAR (*position->getPpqPosition(), ppq, 1e-9);
}
} // namespace

TEST (HostTransport, CarriesAPositionSentOnlyAtTheStartForwardByEachBlockLength)
{
    // Block lengths vary (hosts may send shorter blocks); each block moves on by the one before.
    const std::vector<int> lengths { 512, 512, 256, 1024, 1, 700, 512 };
    // Only the first block has a position; the others must be worked out from it.
    std::vector<Block> blocks { { lv2Position (0, true, 120.0), lengths[0] } };

    for (size_t i = 1; i < lengths.size(); ++i)
        blocks.push_back ({ {}, lengths[i] });

    const auto positions = play (blocks);
    juce::int64 frame = 0;

    for (size_t i = 0; i < positions.size(); ++i)
    {
        SCOPED_TRACE ("block " + std::to_string (i));
        // 120 BPM is two quarter notes per second. Block 3 starts at frame 512 + 512 + 256 = 1280,
        // which is 0.05333 quarter notes.
        expectRollingAt (positions[i], frame, (double) frame / rate * 2.0);
        EXPECT_NEAR (positions[i]->getTimeInSeconds().orFallback (-1.0), (double) frame / rate, 1e-12);
        // Added after the checks, because a position describes the first sample of its block.
        frame += lengths[i];
    }
}

struct DerivedQuarterNotes
{
    juce::int64 frame;
    double bpm;
    double sampleRate;
    double ppq;
};

class HostTransportDerivation : public ::testing::TestWithParam<DerivedQuarterNotes>
{
};

TEST_P (HostTransportDerivation, QuarterNotesComeFromFrameAndTempo)
{
    const auto c = GetParam();
    // The second block has no position, so it tests that the derived quarter notes also advance at
    // the case's own tempo and sample rate.
    const auto positions = play ({ { lv2Position (c.frame, true, c.bpm, c.sampleRate) }, { {} } }, c.sampleRate);

    expectRollingAt (positions[0], c.frame, c.ppq);
    expectRollingAt (positions[1], c.frame + 512, c.ppq + 512.0 / c.sampleRate * c.bpm / 60.0);
}

// Quarter notes are frame / sample rate * BPM / 60. Frame 96000 at 48000 Hz is 2 s, and at 90 BPM
// that makes 3.0; frame 187392 is 3.904 s, and at 120 BPM that makes 7.808.
INSTANTIATE_TEST_SUITE_P (HostTransport, HostTransportDerivation,
                          ::testing::Values (DerivedQuarterNotes { 0, 120.0, 48000.0, 0.0 },
                                             DerivedQuarterNotes { 96000, 90.0, 48000.0, 3.0 },
                                             DerivedQuarterNotes { 44100, 150.0, 44100.0, 2.5 },
                                             // a transport left where an earlier run stopped
                                             DerivedQuarterNotes { 187392, 120.0, 48000.0, 7.808 }));

TEST (HostTransport, StopsCarryingOnceTheHostSaysStopped)
{
    // The stop arrives at frame 1536, exactly where three blocks of 512 end. It is passed on as a
    // stopped position, and the blocks after it have none at all.
    const auto positions = play ({ { lv2Position (0, true, 120.0) }, { {} }, { {} },
                                   { lv2Position (1536, false, 120.0) }, { {} }, { {} } });

    expectRollingAt (positions[2], 1024, 1024.0 / rate * 2.0);
    ASSERT_TRUE (positions[3].hasValue());
    EXPECT_FALSE (positions[3]->getIsPlaying());
    EXPECT_FALSE (positions[4].hasValue());
    EXPECT_FALSE (positions[5].hasValue());
}

TEST (HostTransport, WithoutCarryingABlockWithoutPositionIsStopped)
{
    HostTransport transport;
    // The second argument switches carrying off, so even a rolling position with tempo and quarter
    // notes lasts for one block only.
    transport.prepare (rate, false);
    Position rolling;
    rolling.setIsPlaying (true);
    rolling.setBpm (120.0);
    rolling.setPpqPosition (1.0);

    ASSERT_TRUE (transport.positionForBlock (rolling, 512).hasValue());
    EXPECT_FALSE (transport.positionForBlock ({}, 512).hasValue());
}

TEST (HostTransport, ARelocationWhileRollingReplacesTheCarriedPosition)
{
    const auto positions = play ({ { lv2Position (0, true, 120.0) }, { {} },
                                   { lv2Position (96000, true, 120.0) }, { {} } });

    expectRollingAt (positions[1], 512, 512.0 / rate * 2.0);
    // Frame 96000 is 2 s, or 4.0 quarter notes at 120 BPM. The block after it must count from
    // there and not from the old run.
    expectRollingAt (positions[2], 96000, 4.0);
    expectRollingAt (positions[3], 96512, 4.0 + 512.0 / rate * 2.0);
}

TEST (HostTransport, WithoutATempoThereAreNoQuarterNotes)
{
    // jalv's first block, before any timebase master: frame and speed only.
    const auto stopped = play ({ { lv2Position (4096, false, {}) }, { {} } });

    ASSERT_TRUE (stopped[0].hasValue());
    EXPECT_FALSE (stopped[0]->getPpqPosition().hasValue());
    EXPECT_FALSE (stopped[1].hasValue());

    // A rolling JACK transport without a timebase master: the frame moves on, quarter notes stay unknown.
    const auto rolling = play ({ { lv2Position (0, true, {}) }, { {} } });

    ASSERT_TRUE (rolling[1].hasValue());
    // The frame needs only the block length to advance, whereas quarter notes need a tempo.
    EXPECT_EQ (rolling[1]->getTimeInSamples().orFallback (-1), 512);
    EXPECT_FALSE (rolling[1]->getPpqPosition().hasValue());
}

TEST (HostTransport, FullPositionsPassThroughUnchanged)
{
    // A host that gives quarter notes every block (VST3, JUCE's own hosting) may count them from
    // anywhere: they are used as they come, never recomputed from the frame.
    std::vector<Block> blocks;

    for (int i = 0; i < 4; ++i)
    {
        auto position = lv2Position (512 * i, true, 120.0);
        // Deliberately at odds with the frame: frame 0 would give 0 and not 10.25, and 512 samples
        // at 120 BPM advance about 0.0213 and not 0.5. Any recalculation would therefore break the
        // equality below.
        position.setPpqPosition (10.25 + 0.5 * i);
        position.setPpqPositionOfLastBarStart (8.0);
        position.setBarCount (2);
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
        blocks.push_back ({ position });
    }

    const auto positions = play (blocks);

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        SCOPED_TRACE ("block " + std::to_string (i));
        ASSERT_TRUE (positions[i].hasValue());
        EXPECT_TRUE (*positions[i] == *blocks[i].host);
    }

    // Without a first position there is nothing to carry, even with carrying switched on.
    EXPECT_FALSE (play ({ { {} }, { {} } })[1].hasValue());
}
