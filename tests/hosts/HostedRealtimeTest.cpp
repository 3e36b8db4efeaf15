#include <gtest/gtest.h>

#include "Vst2Host.h"
#include "realtime/RealtimeGuard.h"

#include <array>
#include <memory>
#include <thread>
#include <vector>

// The built VST 2.4 on the audio thread, JUCE's wrapper included: what the plug-in's library
// allocates in processReplacing and in a host's parameter value, counted by the allocation guard
// of the real-time tests (it interposes malloc, calloc and realloc in this test binary, so it
// counts the loaded library's calls too; the host's own work in its callbacks is left out).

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
