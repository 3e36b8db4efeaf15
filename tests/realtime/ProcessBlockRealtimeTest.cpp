#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "RealtimeGuard.h"
#include "common/MidiNoteBytes.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/OtherThreadLock.h"

namespace
{
    /** How the host keeps the MIDI buffer it hands to processBlock. */
    enum class HostBuffer
    {
        /** A new buffer for every block, with room for what comes back, freed afterwards; the
            plug-in may exchange storage with it, and the host frees what it then holds. */
        freshPerBlock,

        /** One buffer for every block, made with room for 2,048 bytes and cleared between blocks
            (clearing keeps its room), as JUCE's VST 2.4 and VST3 wrappers keep theirs. */
        keptLikeJuceWrappers
    };

    /** Plays blocks straight into processBlock, counting what the audio thread allocates and
        locks; the host's own bookkeeping stays outside the count. The host may send longer
        blocks than it prepared for. */
    template <int BlockSize, int HostBlockSize = BlockSize, HostBuffer Buffer = HostBuffer::freshPerBlock>
    struct RealtimeFixtureWithBlocksOf : public ::testing::Test
    {
        static constexpr int blockSize = BlockSize;

        HostHarness host { 48000.0, blockSize };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
        juce::AudioBuffer<float> audio { 2, HostBlockSize };
        juce::MidiBuffer midi;     // what the last block sent
        juce::MidiBuffer keptMidi; // the host's buffer, when it keeps one
        size_t allocations = 0, locks = 0;

        static constexpr size_t hostMidiBytes = 65536;

        /** The keys the host sends with a block, at their sample offsets. */
        std::vector<std::pair<juce::MidiMessage, int>> keys { { juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 10 },
                                                              { juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100), 20 },
                                                              { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 30 },
                                                              { juce::MidiMessage::noteOff (1, 48), 300 } };

        RealtimeFixtureWithBlocksOf() { keptMidi.ensureSize (Kovastrata2_freeAudioProcessor::wrapperMidiBytes); }

        void play (int numBlocks, bool withKeys = false, bool bypassed = false)
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                juce::MidiBuffer freshMidi;
                auto& hostMidi = Buffer == HostBuffer::keptLikeJuceWrappers ? keptMidi : freshMidi;

                if (Buffer == HostBuffer::keptLikeJuceWrappers)
                    hostMidi.clear();
                else
                    hostMidi.ensureSize (hostMidiBytes);

                if (withKeys)
                    for (const auto& [message, offset] : keys)
                        hostMidi.addEvent (message, offset);

                {
                    RealtimeGuard guard;

                    if (bypassed)
                        processor.processBlockBypassed (audio, hostMidi);
                    else
                        processor.processBlock (audio, hostMidi);

                    allocations += guard.getAllocations();
                    locks += guard.getLocks();
                }

                if (Buffer == HostBuffer::freshPerBlock)
                    midi.swapWith (hostMidi);
                else
                    midi = hostMidi;

                if (host.transport.playing)
                    host.transport.ppqPosition += HostBlockSize / 48000.0 * host.transport.bpm / 60.0;
            }
        }

        /** Plays 16 blocks that each start a long slurred note on a channel and key of its own, so
            that all 16 channels sound: every trigger key plays one step of the slowest clock. */
        void holdNotesOnEveryChannel()
        {
            set ("seq_clock", 0.0f);
            set ("hexa_slurprob", 1.0f);
            set ("miditrig_onoff", 1.0f);
            set ("miditrig_mode", 2.0f);
            keys = { { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0 } };
            host.transport.playing = true;

            for (int channel = 0; channel < 16; ++channel)
            {
                set ("seq_midich", (float) channel);
                set ("seq_pshift", (float) channel); // no slur joins a note of the same key
                play (1, true);
            }
        }

        /** The note-offs of the last block, counted per channel (0..15). */
        std::array<int, 16> noteOffsPerChannel() const
        {
            std::array<int, 16> counts {};

            for (const auto metadata : midi)
                if (const auto m = metadata.getMessage(); m.isNoteOff())
                    ++counts[(size_t) m.getChannel() - 1];

            return counts;
        }

        void set (const juce::String& id, float value)
        {
            const auto index = processor.getParameterTable().indexOf (id);
            ASSERT_GE (index, 0) << id;
            processor.setParameterByIndex (index, value);
        }

        /** One modulation slot of a parameter on a source, with a depth. */
        void modulate (const juce::String& id, int slot, int source, float depth)
        {
            set (id + "_modsrc" + juce::String (slot), (float) source);
            set (id + "_moddep" + juce::String (slot), depth);
        }

        /** A new rack order as the editor stores it, taken by the processor's timer. */
        void setRackOrder (const char* order)
        {
            processor.getMidiFxTree().setProperty ("midifx_order", order, nullptr);
            processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);
        }
    };

    using RealtimeFixture = RealtimeFixtureWithBlocksOf<512>;
    using LargeBlockRealtimeFixture = RealtimeFixtureWithBlocksOf<4096>;
    using OversizeBlockRealtimeFixture = RealtimeFixtureWithBlocksOf<512, 1300>;
    using WrapperBufferRealtimeFixture = RealtimeFixtureWithBlocksOf<512, 512, HostBuffer::keptLikeJuceWrappers>;
    using WrapperBufferOversizeRealtimeFixture = RealtimeFixtureWithBlocksOf<512, 1300, HostBuffer::keptLikeJuceWrappers>;

    const std::array<int, 16> allKeysOfEveryChannel = [] { std::array<int, 16> a; a.fill (128); return a; }();
}

TEST_F (RealtimeFixture, PlayingStoppingLoopingAndKeysNeitherAllocateNorLock)
{
    set ("fx_tp_midictrl", 1.0f);
    set ("snapshot_snapmidi", 1.0f);
    set ("hexa_slurprob", 0.5f);
    set ("seq_shuffle", 0.7f);

    host.transport.playing = true;
    play (200, true);

    host.transport.playing = false;
    play (6);

    host.transport.playing = true;
    host.transport.ppqPosition = 13.3;
    play (100);

    host.transport.looping = true;
    host.transport.loopStartPpq = 16.0;
    host.transport.loopEndPpq = 20.0;
    host.transport.ppqPosition = 16.0;

    for (int round = 0; round < 40; ++round)
    {
        play (1);

        if (host.transport.ppqPosition >= host.transport.loopEndPpq)
            host.transport.ppqPosition -= 4.0;
    }

    set ("snapshot_chainer_onoff", 1.0f);
    set ("miditrig_onoff", 1.0f);
    set ("miditrig_mode", 2.0f);
    play (100, true);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}

// Changes made between blocks by the host, the editor or a state restore: modulated controls, a
// new rack order and scale map (also while the scale's lock is busy), the all-notes-off request
// and bypass. The blocks after each change take them without allocating or waiting.
TEST_F (RealtimeFixture, ChangesBetweenBlocksNeitherAllocateNorLock)
{
    set ("hexa_slurprob", 0.5f);
    set ("mod_macro1", 0.7f);
    host.transport.playing = true;
    play (20, true);

    modulate ("hexa_pitch1", 1, 5, 0.5f);
    modulate ("hexa_pitch1", 2, 6, -0.2f);
    modulate ("hexa_stepact2", 1, 5, 0.5f);
    modulate ("hexa_trigprob", 2, 5, -0.3f);
    modulate ("seq_velo", 1, 5, 0.5f);
    modulate ("seq_gate", 2, 5, -0.4f);
    modulate ("seq_shuffle", 1, 5, 0.5f);
    play (40, true);

    const char* orders[] { "MIDIFX:40 10 20", "MIDIFX:10", "MIDIFX:20 40 10 10", "MIDIFX:" };
    const char* scales[] { "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 11", "SCALE:11 10 9", "SCALE:x", "SCALE:0 1 2 3 4 5 6 7 8 9 10 11" };

    for (int round = 0; round < 4; ++round)
    {
        setRackOrder (orders[round]);
        processor.getScaleTree().setProperty ("scale_map", scales[round], nullptr);
        play (10, true);
    }

    processor.getScaleTree().setProperty ("scale_map", scales[0], nullptr);
    {
        const OtherThreadLock busy (processor.scaleData.lock);
        play (5, true);
    }
    play (5, true);

    // The all-notes-off request, raised directly and by a state restore's timer.
    processor.getEngine().requestAllNotesOff();
    play (1);
    EXPECT_GE (midi.getNumEvents(), 128);
    play (2);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    processor.timerCallback (Kovastrata2_freeAudioProcessor::allNotesOffTimer);
    play (10, true);

    // Bypass while notes sound, then back.
    play (4, true, true);
    play (20, true);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}

// Host blocks of 4096 samples at the fastest clock: four steps start in every block, each with
// its own pass through the engine, the rack and the note output, slurs and silent steps included.
TEST_F (LargeBlockRealtimeFixture, SeveralStepsInEveryBlockNeitherAllocateNorLock)
{
    set ("seq_clock", 9.0f);
    set ("seq_clktype", 1.0f);
    set ("hexa_slurprob", 0.5f);
    set ("hexa_trigprob", 0.7f);
    set ("seq_shuffle", 0.7f);
    set ("snapshot_chainer_onoff", 1.0f);
    set ("fx_tp_midictrl", 1.0f);

    host.transport.playing = true;
    play (60, true);

    host.transport.looping = true;
    host.transport.loopStartPpq = 8.0;
    host.transport.loopEndPpq = 10.0;
    host.transport.ppqPosition = 8.0;

    for (int round = 0; round < 20; ++round)
    {
        play (1);

        if (host.transport.ppqPosition >= host.transport.loopEndPpq)
            host.transport.ppqPosition -= 2.0;
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}

// A host that sends more than it prepared for gets its block in slices, each rendered into the
// processor's own slice buffer and moved into the host's: playing with keys, the all-notes-off
// request and the stop's silencing go through it without allocating.
TEST_F (OversizeBlockRealtimeFixture, SlicedBlocksNeitherAllocateNorLock)
{
    set ("fx_tp_midictrl", 1.0f);
    set ("snapshot_snapmidi", 1.0f);
    set ("hexa_slurprob", 0.5f);
    host.transport.playing = true;
    play (60, true);

    processor.getEngine().requestAllNotesOff();
    play (1);
    EXPECT_GE (midi.getNumEvents(), 128);
    play (20, true);

    host.transport.playing = false;
    play (4);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}

// A block that silences all 16 channels writes 2,048 note-offs, nine times the room of the buffer
// JUCE's wrappers keep for the host's MIDI. The first such block, by request, by the stop and by
// bypass, goes through without allocating, also in slices of a block longer than announced.
template <typename Fixture>
void silenceEveryChannelThreeWays (Fixture& f)
{
    f.holdNotesOnEveryChannel();
    f.processor.getEngine().requestAllNotesOff();
    f.play (1);
    EXPECT_EQ (f.noteOffsPerChannel(), allKeysOfEveryChannel) << "by request";

    // The stop silences everything once its countdown has run out, some blocks after the stop.
    f.holdNotesOnEveryChannel();
    f.host.transport.playing = false;

    for (int block = 0; block < 4 && f.noteOffsPerChannel() == std::array<int, 16> {}; ++block)
        f.play (1);

    EXPECT_EQ (f.noteOffsPerChannel(), allKeysOfEveryChannel) << "at the stop";

    f.holdNotesOnEveryChannel();
    f.play (1, true, true);
    EXPECT_EQ (f.noteOffsPerChannel(), allKeysOfEveryChannel) << "as bypass begins";
    EXPECT_TRUE ((*f.midi.begin()).getMessage().isNoteOn()) << "the host's own keys pass while bypassed";

    EXPECT_EQ (f.allocations, 0u);
    EXPECT_EQ (f.locks, 0u);
}

TEST_F (WrapperBufferRealtimeFixture, SilencingEveryChannelNeitherAllocatesNorLocks)
{
    silenceEveryChannelThreeWays (*this);
}

TEST_F (WrapperBufferOversizeRealtimeFixture, SilencingEveryChannelInSlicesNeitherAllocatesNorLocks)
{
    silenceEveryChannelThreeWays (*this);
}

// The slice buffer's room is the most one engine block writes. The largest such block silences
// every channel: 128 note-offs on each of the 16, which must fit without the buffer growing.
TEST (SliceBufferRoom, HoldsASilencingOfEveryChannel)
{
    juce::MidiBuffer slice;
    MidiNoteBytes::reserveExactly (slice, Kovastrata2_freeAudioProcessor::maxEngineBlockMidiBytes());
    NoteOutputTracker tracker;

    {
        RealtimeGuard guard;
        tracker.allNotesOff (slice, 0xffff);
        EXPECT_EQ (guard.getAllocations(), 0u);
    }

    EXPECT_EQ (slice.getNumEvents(), 16 * 128);
}

TEST_F (RealtimeFixture, TheGuardSeesAllocations)
{
    // The block goes through a volatile pointer: an optimising compiler may drop a new/delete
    // pair whose memory nothing reads.
    static int* volatile block = nullptr;
    RealtimeGuard guard;
    block = new int[16];
    delete[] block;
    EXPECT_GE (guard.getAllocations(), 1u);
}

// Arming and recording a take: each captured event is copied into storage that the message thread
// made as the recorder was armed, and the finished take is handed over with a try-lock, so the
// audio thread neither allocates nor waits, not even while the drag-out holds the take's lock.
TEST_F (RealtimeFixture, RecordingATakeNeitherAllocatesNorLocks)
{
    auto& data = processor.midiRecData;
    set ("hexa_slurprob", 1.0f);

    for (int cell = 1; cell <= 7; ++cell)
        set (("hexa_pitch" + std::to_string (cell)).c_str(), (float) cell);

    // A complete one-bar take (187.5 blocks), handed over by the audio thread itself.
    set ("record_leng", 1.0f);
    data.armed.store (true);
    host.transport.playing = false;
    play (1);
    host.transport.playing = true;
    play (200);
    EXPECT_TRUE (data.takeReady.load());

    // A take stopped before its end while the drag-out holds the lock: the hand-over waits for
    // the message thread's timer.
    set ("record_leng", 4.0f);
    data.armed.store (true);
    host.transport.playing = false;
    play (1);
    host.transport.playing = true;
    play (100);
    EXPECT_FALSE (data.takeReady.load());
    {
        // The drag-out, on a thread of its own, holds the take's lock while the transport stops.
        juce::WaitableEvent held, release, finished;
        const auto& takeLock = processor.getEngine().getRecorder().getLock();
        ASSERT_TRUE (juce::Thread::launch ([&]
        {
            {
                const juce::ScopedLock dragOut (takeLock);
                held.signal();
                release.wait();
            }

            finished.signal();
        }));
        held.wait();

        host.transport.playing = false;
        play (4);
        EXPECT_FALSE (data.takeReady.load());

        release.signal();
        finished.wait();
    }

    processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_TRUE (data.takeReady.load());
    EXPECT_GT (processor.getEngine().getRecorder().copyPublishedTake().getNumEvents(), 20);

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (locks, 0u);
}
