// All nine effects in one rack order on the audio thread: harmony voices, echoes with eight
// repeats, controller ticks that send on every tick (their values change between blocks), and a
// velocity curve handed over while playing. Nothing may allocate or lock inside processBlock.

#include <gtest/gtest.h>

#include "RealtimeGuard.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

namespace
{
    // The block size is both what the host prepares for and what play() sends, so a block arrives
    // whole. The counters add up over every play() call of a test.
    template <int BlockSize>
    struct EffectsRealtimeFixture : public ::testing::Test
    {
        static constexpr int blockSize = BlockSize;

        HostHarness host { 48000.0, blockSize };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        juce::AudioBuffer<float> audio { 2, blockSize };
        size_t allocations = 0, locks = 0;
        int noteOns = 0, controllers = 0;

        void play (int numBlocks)
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                juce::MidiBuffer hostMidi;
                // The room is made before the guard exists, so growing the host's buffer is not
                // counted; the buffer is freed after the guard's scope has closed.
                hostMidi.ensureSize (65536);

                // New controller values before every block, so every tick sends.
                const auto value = (float) ((block * 7) % 100) / 100.0f;
                // The values step 0, 0.07, 0.14 and so on, wrapping at 1 (block 15 gives 0.05), so
                // neighbouring blocks never share one.
                processor.parameterChanged ("fx_midictrl_mw", value);
                processor.parameterChanged ("fx_midictrl_pb", value - 0.5f);
                processor.parameterChanged ("fx_ccctrl_val3", value);

                // In a run of 25 blocks this sends nine keys, 60, 63 and so on up to 84, without
                // any note-off.
                if (block % 3 == 0)
                    hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 25, (juce::uint8) 100), block % blockSize);

                {
                    RealtimeGuard guard;
                    processor.processBlock (audio, hostMidi);
                    // Each guard starts its counts anew, so they are read while it lives and
                    // summed per block.
                    allocations += guard.getAllocations();
                    locks += guard.getLocks();
                }

                for (const auto m : hostMidi)
                {
                    // processBlock has left its output in the same buffer. A note-on with velocity
                    // 0 means note-off and is not counted, nor are controllers from 120 up, which
                    // are channel mode messages.
                    noteOns += (m.numBytes == 3 && (m.data[0] & 0xf0) == 0x90 && m.data[2] > 0) ? 1 : 0;
                    controllers += (m.data[0] & 0xf0) == 0xb0 && m.data[1] < 120 ? 1 : 0;
                }

                host.transport.ppqPosition += blockSize / 48000.0 * host.transport.bpm / 60.0;
            }
        }

        void set (const juce::String& id, float value)
        {
            // A misspelt id fails the test here, but the assertion leaves only this function, so
            // the test's later steps still run.
            const auto index = processor.getParameterTable().indexOf (id);
            ASSERT_GE (index, 0) << id;
            processor.setParameterByIndex (index, value);
        }

        void setUpAllNine()
        {
            processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:20 10 40 30 50 60 70 80 90", nullptr);
            // The timer callback is called by hand, so the new order does not depend on a running
            // message loop.
            processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);

            set ("fx_tp_midictrl", 1.0f);
            set ("hexa_slurprob", 0.3f);

            // The six values are -5, -3, -1, 1, 3 and 5, so none of them is zero.
            for (int v = 1; v <= 6; ++v)
                processor.parameterChanged ("fx_harm_pshift" + juce::String (v), (float) (2 * v - 7));

            processor.parameterChanged ("fx_necho_repeat", 7.0f);
            processor.parameterChanged ("fx_chance_ch", 0.8f);
            processor.parameterChanged ("fx_vel_rnd", 0.5f);

            for (int k = 1; k <= 8; ++k)
            {
                processor.parameterChanged ("fx_ccctrl_target" + juce::String (k), (float) (20 + k));
                processor.parameterChanged ("fx_ccctrl_val" + juce::String (k), (float) k / 10.0f);
            }
        }

        void handOverCurve (float gain)
        {
            juce::Array<float> curve;

            // A straight ramp from 0 to the gain at the last point, built outside any guard.
            for (int i = 0; i < 1024; ++i)
                curve.add (gain * (float) i / 1023.0f);

            ASSERT_TRUE (processor.veloData.handOverCurve (curve));
        }
    };

    using EffectsRealtime = EffectsRealtimeFixture<512>;
    using EffectsRealtimeLargeBlocks = EffectsRealtimeFixture<4096>;
}

TEST_F (EffectsRealtime, AllNineEffectsNeitherAllocateNorLock)
{
    setUpAllNine();
    host.transport.playing = true;

    // 1,000 blocks in all, with a new curve before rounds 0, 8, 16, 24 and 32, at gains from 0.5
    // to 0.9.
    for (int round = 0; round < 40; ++round)
    {
        if (round % 8 == 0)
            handOverCurve (0.5f + (float) round / 80.0f);

        play (25);
    }

    host.transport.playing = false;
    // The blocks after the stop are counted too, so ending the notes and echoes must not allocate
    // either.
    play (6);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
    EXPECT_GT (noteOns, 1000);   // voices and echoes did sound
    EXPECT_GT (controllers, 100); // and the controllers did send
    // The audio thread must have taken the last curve, or the hand-over would have gone untested.
    EXPECT_FALSE (processor.veloData.isCurveWaiting());
}

TEST_F (EffectsRealtimeLargeBlocks, SeveralStepsAndEchoesInEveryBlockNeitherAllocateNorLock)
{
    setUpAllNine();
    set ("seq_clock", 9.0f);
    set ("seq_clktype", 1.0f);
    // A block lasts 4096 / 48000 = 0.085 s, so more than one such delay fits inside it.
    processor.parameterChanged ("fx_necho_delay_sync", 0.0f); // the shortest free delay: 0.03 s

    host.transport.playing = true;

    for (int round = 0; round < 10; ++round)
    {
        handOverCurve (1.0f);
        play (20);
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
    EXPECT_GT (noteOns, 1000);
}
