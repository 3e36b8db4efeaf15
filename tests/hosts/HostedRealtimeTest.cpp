#include <gtest/gtest.h>

#include "Lv2Host.h"
#include "Vst2Host.h"
#include "realtime/RealtimeGuard.h"
#include "support/CaseName.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// The built VST 2.4 and LV2 on the audio thread, JUCE's wrappers included: what the plug-in's
// library allocates in processReplacing, in a host's parameter value and in run(), counted by the
// allocation guard of the real-time tests (it interposes malloc, calloc, realloc and free in this
// test binary, so it counts the loaded library's calls too; the host's own work around and in its
// callbacks is left out).

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int preparedBlockSize = 512;

    using Keys = std::vector<Vst2Host::ShortMessage>;

    /** Each test gets an instance of its own: the wrapper's outgoing list grew once per instance,
        at the first block that sent more than it held. */
    class HostedVst2Realtime : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            host = std::make_unique<Vst2Host> (KOVA_VST2_PLUGIN_FILE);
            ASSERT_NE (host->getEffect(), nullptr) << host->getError();
            host->open (sampleRate, preparedBlockSize);
            host->start();
        }

        void TearDown() override
        {
            host.reset();
        }

        /** Sets a parameter by the name the host lists, value in the parameter's own units over
            its range. */
        void set (const std::string& name, float value, float minimum, float maximum)
        {
            const auto index = host->findParameter (name);
            ASSERT_GE (index, 0) << name;
            host->setParameter (index, (value - minimum) / (maximum - minimum));
        }

        /** One processReplacing call after the keys, counting what it allocates. */
        void play (int numSamples, const Keys& keys = {})
        {
            if (! keys.empty())
                host->sendMidi (keys);

            RealtimeGuard guard;
            host->process (numSamples);
            allocations += guard.getAllocations();
        }

        /** The host's bypass, which a host may send on its audio thread, counting what it allocates. */
        void bypass (bool shouldBypass)
        {
            RealtimeGuard guard;
            EXPECT_EQ (host->setBypass (shouldBypass), 1);
            allocations += guard.getAllocations();
        }

        /** Plays 16 blocks that each start a long slurred note on a channel and key of its own, so
            that all 16 channels sound: with the trigger key held (trigger mode 2), every block
            plays one step of the slowest clock. */
        void holdNotesOnEveryChannel()
        {
            set ("SEQ Clock", 0.0f, 0.0f, 9.0f);
            set ("Hexa Slur Prob", 1.0f, 0.0f, 1.0f);
            set ("Midi Trigger On/Off", 1.0f, 0.0f, 1.0f);
            set ("Midi Trigger Mode", 2.0f, 0.0f, 2.0f);
            host->setPlaying (true);

            for (int channel = 0; channel < 16; ++channel)
            {
                set ("Midi CH", (float) channel, 0.0f, 15.0f);
                set ("Pitch Shift", (float) channel, -24.0f, 24.0f); // no slur joins a note of the same key
                play (preparedBlockSize, triggerKey());
            }
        }

        /** The trigger key, C3 on channel 1, at the block's start. */
        static Keys triggerKey()
        {
            return { { { 0x90, 48, 100 }, 0 } };
        }

        /** The note-offs the last block sent, counted per channel (0..15). */
        std::array<int, 16> noteOffsPerChannel() const
        {
            std::array<int, 16> counts {};

            for (const auto& event : host->getReceivedEvents())
                if (event.type == kVstMidiType && event.bytes.size() >= 3 && (event.bytes[0] & 0xf0) == 0x80)
                    ++counts[event.bytes[0] & 0x0f];

            return counts;
        }

        /** Plays stopped blocks of numSamples until the stop's sweep has come, at most four. */
        void playUntilTheStopSilences (int numSamples)
        {
            host->setPlaying (false);

            for (int block = 0; block < 4 && noteOffsPerChannel() == std::array<int, 16> {}; ++block)
                play (numSamples);
        }

        static std::array<int, 16> allKeysOfEveryChannel()
        {
            std::array<int, 16> counts;
            counts.fill (128);
            return counts;
        }

        std::unique_ptr<Vst2Host> host;
        size_t allocations = 0;
    };
}

// A block that silences all 16 channels sends 2,048 note-offs, four times the 512 events JUCE's VST
// 2.4 wrapper reserves for its outgoing list; the patched wrapper reserves what a block can send
// when the host resumes it, so that the list does not grow in processReplacing.
TEST_F (HostedVst2Realtime, TheStopSilencingEveryChannelAllocatesNothing)
{
    holdNotesOnEveryChannel();
    playUntilTheStopSilences (preparedBlockSize);

    EXPECT_EQ (noteOffsPerChannel(), allKeysOfEveryChannel());
    EXPECT_EQ (allocations, 0u);
}

TEST_F (HostedVst2Realtime, BypassBeginningAndEndingWhileEveryChannelSoundsAllocatesNothing)
{
    holdNotesOnEveryChannel();
    bypass (true);
    play (preparedBlockSize, triggerKey());

    EXPECT_EQ (noteOffsPerChannel(), allKeysOfEveryChannel());
    EXPECT_EQ (host->getReceivedEvents().size(), 16u * 128u + 1u) << "the host's own key passes while bypassed";

    bypass (false);
    play (preparedBlockSize, triggerKey());
    EXPECT_EQ (allocations, 0u);
}

// The stop's sweep in a block longer than the host announced: the plug-in renders it in slices of
// the prepared size, and the whole block's events go out at once.
TEST_F (HostedVst2Realtime, ALongerBlockThanPreparedSilencingEveryChannelAllocatesNothing)
{
    static constexpr int longBlock = 1300;
    host->allowBlocksOf (longBlock);

    holdNotesOnEveryChannel();
    playUntilTheStopSilences (longBlock);

    EXPECT_EQ (noteOffsPerChannel(), allKeysOfEveryChannel());
    EXPECT_EQ (allocations, 0u);
}

// A host's audio thread is often new to the plug-in (a new engine, a restarted transport). Its first
// parameter value used to reach storage of its own in the plug-in's library, which the C library
// allocates on a thread's first touch; the blocks around it allocate nothing either.
TEST_F (HostedVst2Realtime, TheFirstParameterValueOnANewAudioThreadAllocatesNothing)
{
    play (preparedBlockSize);
    const auto slur = host->findParameter ("Hexa Slur Prob");
    const auto clock = host->findParameter ("SEQ Clock");
    ASSERT_GE (slur, 0);
    ASSERT_GE (clock, 0);

    size_t onTheNewThread = 0;

    std::thread audioThread ([&]
    {
        RealtimeGuard guard;
        host->process (preparedBlockSize);
        host->setParameter (slur, 0.25f);
        host->setParameter (clock, 3.0f / 9.0f);
        host->process (preparedBlockSize);
        onTheNewThread = guard.getAllocations();
    });
    audioThread.join();

    EXPECT_EQ (onTheNewThread, 0u);
    EXPECT_NEAR (host->getEffect()->getParameter (host->getEffect(), slur), 0.25f, 1.0e-5f);
    EXPECT_EQ (allocations, 0u);
}

// With its window closed, the plug-in's timer runs on a thread of JUCE's own, which no host knows:
// the values of a snapshot it pushes there reach the host from within its next processReplacing,
// on the audio thread, which allocates nothing for them.
TEST_F (HostedVst2Realtime, TheReportsOfAPushedSnapshotReachTheHostInABlockWithoutAllocating)
{
    const auto snapshot = host->findParameter ("Snapshot");
    const auto velocity = host->findParameter ("SEQ Velo");
    ASSERT_GE (snapshot, 0);
    ASSERT_GE (velocity, 0);

    // Snapshot 2 holds another velocity than snapshot 1, which is selected again.
    host->setParameter (snapshot, 1.0f / 11.0f);
    host->setParameter (velocity, 0.9f);
    host->setParameter (snapshot, 0.0f);

    const auto waitForThePush = [&] (float value)
    {
        for (int waited = 0; waited < 5000 && std::abs (host->getParameter (velocity) - value) > 1.0e-5f; ++waited)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };

    waitForThePush (0.5f);
    play (preparedBlockSize);

    host->setParameter (snapshot, 1.0f / 11.0f);
    waitForThePush (0.9f);

    // The push lets go of its lock before it reports: blocks until the host has heard it.
    const auto heard = [&] { return std::abs (host->getParameterRecord()[(size_t) velocity] - 0.9f) < 1.0e-5f; };

    for (int block = 0; block < 1000 && ! heard(); ++block)
    {
        play (preparedBlockSize);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_TRUE (heard()) << "no block told the host of the pushed velocity";
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0);
    EXPECT_EQ (allocations, 0u);
}

//==============================================================================
namespace
{
    /** The lengths of a host's run() calls, and the largest block it announced
        (bufs:maxBlockLength). */
    struct Lv2BlockPattern
    {
        const char* name;
        int maxBlockLength;
        std::vector<int> blockLengths;
    };

    void PrintTo (const Lv2BlockPattern& pattern, std::ostream* stream)
    {
        *stream << pattern.name;
    }

    std::vector<int> repeated (const std::vector<int>& cycle, int times)
    {
        std::vector<int> lengths;

        for (int i = 0; i < times; ++i)
            lengths.insert (lengths.end(), cycle.begin(), cycle.end());

        return lengths;
    }

    /** 1, 2 .. largest, then largest - 1 .. 1. */
    std::vector<int> risingAndFallingBack (int largest)
    {
        std::vector<int> lengths;

        for (int length = 1; length <= largest; ++length)
            lengths.push_back (length);

        for (int length = largest - 1; length >= 1; --length)
            lengths.push_back (length);

        return lengths;
    }

    constexpr int hostsLargestBlock = 4096;

    // Hosts split their cycles at loop points and automation, so a block is often longer than the
    // one before. The last pattern breaks the contract: blocks longer than the host announced.
    const Lv2BlockPattern lv2BlockPatterns[] {
        { "RisingToTheLargestAndFallingBack", hostsLargestBlock, risingAndFallingBack (hostsLargestBlock) },
        { "Alternating256And512", hostsLargestBlock, repeated ({ 256, 512 }, 200) },
        { "Alternating512And1024", hostsLargestBlock, repeated ({ 512, 1024 }, 200) },
        { "SplitCycles100And412", hostsLargestBlock, repeated ({ 100, 412 }, 200) },
        { "A512BlockAfterOneSample", hostsLargestBlock, { 1, 512 } },
        { "LongerThanAnnounced", 512, { 512, 1300, 100, 1300, 512 } },
    };
}

class HostedLv2Realtime : public ::testing::TestWithParam<Lv2BlockPattern> {};

// Every run() from the first, with the transport rolling, on an audio thread of the host's own (not
// the one that instantiated the plug-in): nothing allocated or freed on that thread (not even a
// free of a null pointer, a call that real-time checkers count), and every host output silent
// within the block, untouched past it.
TEST_P (HostedLv2Realtime, RunAllocatesAndFreesNothingAtAnyBlockLength)
{
    const auto& pattern = GetParam();
    Lv2Host host (pattern.maxBlockLength);
    ASSERT_TRUE (host.getError().isEmpty()) << host.getError();
    host.allowBlocksOf (*std::max_element (pattern.blockLengths.begin(), pattern.blockLengths.end()));
    host.setPlaying (true);

    size_t allocations = 0;
    size_t frees = 0;
    bool silentWithinEveryBlock = true;

    std::thread audioThread ([&]
    {
        for (const auto length : pattern.blockLengths)
        {
            {
                RealtimeGuard guard;
                host.run (length);
                allocations += guard.getAllocations();
                frees += guard.getFrees();
            }

            silentWithinEveryBlock = silentWithinEveryBlock && host.lastRunWasSilentWithinItsBlock();
        }
    });
    audioThread.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_TRUE (silentWithinEveryBlock);
    EXPECT_GT (host.getNumNoteOns(), 0) << "the plug-in plays while the transport rolls";
}

INSTANTIATE_TEST_SUITE_P (BuiltPlugin, HostedLv2Realtime, ::testing::ValuesIn (lv2BlockPatterns), caseName);
