#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "engine/MidiRecorder.h"
#include "engine/PhaseBlock.h"
#include "harness/HostHarness.h"
#include "support/CaseName.h"

// The recorder's take storage between the audio thread, which records into it, and the message
// thread, which makes it when the recorder is armed and frees it once it is disarmed: run again
// under ThreadSanitizer.

namespace
{
using HookPoint = MidiRecorder::HandOverHook::Point;

/** Holds the thread that reaches one point of the hand-over until the test lets it go on. */
class PauseAt : public MidiRecorder::HandOverHook
{
public:
    explicit PauseAt (HookPoint pointToPauseAt) : pausePoint (pointToPauseAt) {}

    void reached (HookPoint point) override
    {
        if (point != pausePoint)
            return;

        stopped.signal();
        resume.wait();
    }

    /** Signalled when the paused side stops at the point, or finishes without reaching it. */
    juce::WaitableEvent stopped;
    juce::WaitableEvent resume;

private:
    const HookPoint pausePoint;
};

/** Runs work as the audio thread does: on a thread of its own, finished when this returns. */
template <typename Work>
void onAudioThread (Work&& work)
{
    std::thread audio (std::forward<Work> (work));
    audio.join();
}

/** Where one side pauses (the audio thread at its points, the message thread at its own) while
    the other side runs: a take start, or the user's disarm (when asked) and the timer. */
struct InterleavingCase
{
    const char* name;
    HookPoint pausePoint;
    bool disarm;
    bool takeStarts; // the take starts, and keeps its storage until it ends
};

class TakeStartInterleavingTest : public ::testing::TestWithParam<InterleavingCase>
{
protected:
    TakeStartInterleavingTest()
    {
        data.initialise();
        recorder.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        recorder.setBpm (120.0);
        phases.prepare (blockSize);
        std::fill (phases.getWritePointer(), phases.getWritePointer() + blockSize, 0.5);
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        notes.addEvent (juce::MidiMessage::noteOff (1, 60), 300);
    }

    /** One block with a note on the audio thread, then the stop: the take ends. */
    void recordANoteAndStop()
    {
        onAudioThread ([this]
        {
            recorder.captureBlock (notes, phases.getView (blockSize), 0.0, blockSize);
            recorder.finishTake();
        });
    }

    static constexpr int blockSize = 512;
    static constexpr int eventsOfATake = 3; // the tempo and the note
    MidiRecData data;
    MidiRecorder recorder { data };
    PhaseBlock phases;
    juce::MidiBuffer notes;
};

// The message thread's hand-over timer runs, after the user disarms or without, in the middle of
// a take start. Before the take's claim a disarm frees the storage and the take does not start;
// after the claim the storage stays until the take ends, and the disarmed take is then dropped.
// The timer alone, stopped wherever it may hold the capture, never keeps an armed take from
// starting.
TEST_P (TakeStartInterleavingTest, TheMessageThreadNeverFreesStorageATakeUses)
{
    const auto c = GetParam();
    data.recordLength.store (1);
    data.armed.store (true); // the message thread makes the storage before the flag rises

    const auto audioSide = [this] { recorder.startTake(); };
    const auto messageSide = [this, &c]
    {
        if (c.disarm)
            data.armed.exchange (false);

        recorder.publishToValues();
    };

    const auto pausesAudio = c.pausePoint != HookPoint::storageClaimed;
    PauseAt hook (c.pausePoint);
    recorder.setHandOverHook (&hook);

    std::thread pausedSide ([&]
    {
        pausesAudio ? audioSide() : messageSide();
        hook.stopped.signal();
    });

    hook.stopped.wait();
    pausesAudio ? messageSide() : audioSide();
    hook.resume.signal();
    pausedSide.join();
    recorder.setHandOverHook (nullptr);

    ASSERT_EQ (recorder.isRecording(), c.takeStarts);
    ASSERT_EQ (recorder.getStorageBytes() > 0, c.takeStarts) << "the storage of a starting take was freed";

    // The audio thread records on (into freed storage, were it freed) until the transport stops.
    recordANoteAndStop();
    recorder.publishToValues();

    const auto published = c.takeStarts && ! c.disarm;
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (data.armed.load());
    EXPECT_EQ (data.takeReady.load(), published);
    EXPECT_EQ (recorder.copyPublishedTake().getNumEvents(), published ? eventsOfATake : 0);
    EXPECT_EQ (recorder.getStorageBytes() > 0, published) << "a disarmed recorder keeps only a published take";

    // Armed again, the next take records as usual.
    data.armed.store (true);
    onAudioThread (audioSide);
    recordANoteAndStop();

    EXPECT_TRUE (data.takeReady.load());
    EXPECT_EQ (recorder.copyPublishedTake().getNumEvents(), eventsOfATake);
}

INSTANTIATE_TEST_SUITE_P (Points,
                          TakeStartInterleavingTest,
                          ::testing::Values (InterleavingCase { "DisarmBeforeTheClaim", HookPoint::takeSawArmed, true, false },
                                             InterleavingCase { "DisarmAfterTheClaim", HookPoint::takeClaimed, true, true },
                                             InterleavingCase { "TimerDuringTheStart", HookPoint::storageClaimed, false, true }),
                          caseName);

// The audio thread restarts the transport every third block while the message thread arms,
// disarms, runs the hand-over timer and copies the take as the drag-out does. No block may use
// storage the message thread frees (ThreadSanitizer reports any race), and afterwards the
// recorder still records a whole take.
TEST (MidiRecorderStress, RestartsWhileArmingDisarmingAndTheTimerRace)
{
    constexpr int blockSize = 64;
    constexpr int numBlocks = 20000;
    HostHarness host { 48000.0, blockSize };
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    auto& data = processor.midiRecData;
    auto& recorder = processor.getEngine().getRecorder();
    const auto runTimer = [&processor] { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); };

    data.recordLength.store (1);
    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            host.transport.playing = block % 3 != 0;
            host.processBlock (blockSize);
        }

        audioDone = true;
    });

    for (int round = 0; ! audioDone.load(); ++round)
    {
        data.armed.store (true);
        runTimer();
        data.armed.exchange (false);
        runTimer();

        if (round % 4 == 0)
        {
            EXPECT_LE (recorder.copyPublishedTake().getNumEvents(), MidiRecorder::maxEvents + 1);
        }
    }

    audio.join();

    // Stopped long enough for the stop path to end any take; then one whole bar, armed.
    host.transport.playing = false;
    host.run (4 * blockSize, blockSize);
    runTimer();
    data.armed.store (true);
    host.transport.playing = true;
    host.transport.ppqPosition = 0.0;
    host.runBars (1.25, blockSize);
    runTimer();

    EXPECT_TRUE (data.takeReady.load());
    EXPECT_FALSE (data.armed.load());
    EXPECT_GT (recorder.copyPublishedTake().getNumEvents(), 8);
}
} // namespace
