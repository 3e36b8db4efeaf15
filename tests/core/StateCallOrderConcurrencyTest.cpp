#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/HostAnswerLock.h"
#include "support/MessageLoop.h"
#include "support/WatchedProcessor.h"

#include <atomic>
#include <thread>

// A host may save and restore on threads of its own, two at once, while JUCE's message loop moves
// between threads (a wrapper's own message thread, the host's GUI thread while it drives the
// window). A restore is whole to every other state call, and the work handed to the message
// thread is done wherever that loop runs at the moment.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    juce::String textOf (const juce::MemoryBlock& chunk)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        return xml != nullptr ? xml->toString().replace ("\" ", "\"\n") : juce::String();
    }

    /** Runs call on a thread of the host's own and waits for it. */
    template <typename Call>
    void onHostThread (Call&& call)
    {
        std::thread host (std::forward<Call> (call));
        host.join();
    }

    /** Calls during() once, on the thread of the first parameter a restore changes, while that
        restore is under way: the point at which another thread's state call would find it half
        done. The processor has taken the value there, before the host hears of it. The call
        then gives that call a moment to finish before the restore goes on; a call the restore
        holds back simply finishes later. */
    class MidRestore final
    {
    public:
        MidRestore (WatchedProcessor& p, std::function<void()> duringRestore)
            : processor (p), during (std::move (duringRestore))
        {
            processor.onValueTaken = [this, watchedIndex = processor.getParameterTable().indexOf (watched)] (int index, float)
            {
                if (index == watchedIndex)
                    valueTaken();
            };
        }

        ~MidRestore() { processor.onValueTaken = nullptr; }

        void arm() { armed = true; }
        void join() { if (otherThread.joinable()) otherThread.join(); }

    private:
        void valueTaken()
        {
            if (! armed.exchange (false))
                return;

            std::thread other ([this]
            {
                during();
                finished.signal();
            });

            // Long enough for a call that is not held back to finish on any machine; only a call
            // that waits for the restore ever reaches the bound.
            finished.wait (300);
            otherThread = std::move (other);
        }

        /** One that every state here sets apart. */
        static constexpr const char* watched = "seq_gate";

        WatchedProcessor& processor;
        std::function<void()> during;
        std::atomic<bool> armed { false };
        juce::WaitableEvent finished;
        std::thread otherThread;
    };

    struct StateCalls : public ::testing::Test
    {
        HostHarness host { 48000.0, 512, [] { return new WatchedProcessor(); } };
        WatchedProcessor& processor = host.getProcessorAs<WatchedProcessor>();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        void set (const juce::String& id, float value) { processor.setParameterByIndex (indexOf (id), value); }
        float get (const juce::String& id) const { return processor.getParameterByIndex (indexOf (id)); }

        /** A state that differs from the other in every parameter the test reads, its rack order and
            scale, and its name; the processor is left holding it. */
        juce::MemoryBlock makeState (float gate, int pitch, const juce::String& order, const juce::String& scale,
                                     const juce::String& name)
        {
            set ("seq_gate", gate);
            set ("hexa_pitch2", (float) pitch);
            set ("seq_velo", gate / 2.0f);
            set ("fx_tp", (float) pitch - 6.0f);
            processor.getMidiFxTree().setProperty ("midifx_order", order, nullptr);
            processor.getScaleTree().setProperty ("scale_map", scale, nullptr);
            processor.setPresetName (name);
            dispatchPendingMessages();

            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            return chunk;
        }

        void restore (const juce::MemoryBlock& chunk)
        {
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }

        juce::MemoryBlock save()
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            return chunk;
        }

        /** Runs the hand-over timer and what it starts, as the message loop would. */
        void runMessageThreadWork()
        {
            processor.timerCallback (Processor::handOverTimer);
            dispatchPendingMessages();

            if (processor.juce::MultiTimer::isTimerRunning (Processor::presetModifiedTimer))
                processor.timerCallback (Processor::presetModifiedTimer);
        }

        juce::MemoryBlock a, b;

        void SetUp() override
        {
            // The first restores of a new instance are full loads; these restore presets.
            processor.timerCallback (Processor::initialLoadTimer);
            a = makeState (0.3f, 3, "MIDIFX:41 20 10", "SCALE:1 0 1 1 0 1 0 1 0 1 1 0", "State A");
            b = makeState (0.8f, 9, "MIDIFX:10 41 20", "SCALE:1 0 1 0 1 0 1 1 0 1 0 1", "State B");
            restore (a);
            dispatchPendingMessages();
            runMessageThreadWork();
            ASSERT_EQ (textOf (save()), textOf (a));
        }
    };
}

TEST_F (StateCalls, ASaveMadeWhileARestoreRunsHoldsTheStateAfterIt)
{
    juce::MemoryBlock savedMidRestore;
    MidRestore midRestore (processor, [&] { savedMidRestore = save(); });

    midRestore.arm();
    onHostThread ([&] { restore (b); });
    midRestore.join();

    ASSERT_FALSE (savedMidRestore.isEmpty());
    EXPECT_EQ (savedMidRestore, b) << "a save holds the state before a restore or after it, never a mix";
}

TEST_F (StateCalls, OfTwoRestoresAtOnceTheLaterWinsWholeAndNeitherMarksThePreset)
{
    MidRestore midRestore (processor, [&] { onHostThread ([&] { restore (a); }); });

    midRestore.arm();
    onHostThread ([&] { restore (b); });
    midRestore.join();

    EXPECT_EQ (save(), a) << "the restore that started later";

    runMessageThreadWork();
    EXPECT_EQ (processor.getPresetName(), "State A") << "a restore's own values are no edit";
    EXPECT_EQ (save(), a);
}

TEST_F (StateCalls, AnEditMadeWhileARestoreRunsMarksThePreset)
{
    MidRestore midRestore (processor, [&] { set ("seq_shuffle", 0.4f); });

    midRestore.arm();
    onHostThread ([&] { restore (b); });
    midRestore.join();
    runMessageThreadWork();

    EXPECT_EQ (processor.getPresetName(), "State B*");
}

//==============================================================================
// A host may take, in its answer to a value the plug-in reports, a lock of its own that its
// autosave thread holds while it saves: the plug-in reports only once it has let go of the lock
// saves wait for.
namespace
{
    /** The host's answers to the processor's reports, for the life of the scope. */
    class HostAnswers final : public juce::AudioProcessorListener
    {
    public:
        HostAnswers (Processor& p, HostAnswerLock& lockToTake) : processor (p), lock (lockToTake) { processor.addListener (this); }
        ~HostAnswers() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { lock.answer(); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    private:
        Processor& processor;
        HostAnswerLock& lock;
    };
}

TEST_F (StateCalls, ARestoreReportsItsValuesOnceAnAutosaveMayRun)
{
    HostAnswerLock hostLock;
    juce::MemoryBlock autosaved;
    std::atomic<bool> answerCame { false };

    {
        const HostAnswers answers (processor, hostLock);
        hostLock.arm();
        std::thread autosave ([&] { answerCame = hostLock.saveWhileAnswering ([&] { autosaved = save(); }); });
        onHostThread ([&] { restore (b); });
        autosave.join();
    }

    EXPECT_TRUE (answerCame.load());
    EXPECT_EQ (hostLock.getTimeouts(), 0) << "the restore reported a value holding the lock the autosave waits for";
    EXPECT_TRUE (autosaved == a || autosaved == b) << textOf (autosaved);
    EXPECT_EQ (save(), b);
}

TEST_F (StateCalls, ASnapshotPushReportsItsValuesOnceAnAutosaveMayRun)
{
    processor.seqCtrlParams.setParameter ("seq_velo", 0.9, 5);
    onHostThread ([&] { set ("snapshot_snap", 5.0f); });

    HostAnswerLock hostLock;
    std::atomic<bool> answerCame { false };

    {
        const HostAnswers answers (processor, hostLock);
        hostLock.arm();
        std::thread autosave ([&] { answerCame = hostLock.saveWhileAnswering ([&] { save(); }); });
        processor.timerCallback (Processor::handOverTimer);
        autosave.join();
    }

    EXPECT_TRUE (answerCame.load());
    EXPECT_EQ (hostLock.getTimeouts(), 0) << "the push reported a value holding the lock the autosave waits for";
    EXPECT_FLOAT_EQ (get ("seq_velo"), 0.9f);
}

//==============================================================================
// JUCE's message loop moves: the work handed to it is done where it runs now.
TEST_F (StateCalls, ASnapshotSelectedOffTheMessageThreadLoadsWhereverTheMessageLoopRunsNow)
{
    processor.seqCtrlParams.setParameter ("seq_velo", 0.5, 0);
    processor.seqCtrlParams.setParameter ("seq_velo", 0.9, 5);

    for (const auto snapshot : { 5, 0 })
    {
        // Selected on a thread of the host's own (as automation does), then the message loop
        // runs on another thread: the host's GUI thread, which a wrapper made the message thread.
        onHostThread ([&] { set ("snapshot_snap", (float) snapshot); });

        onHostThread ([&]
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            processor.timerCallback (Processor::handOverTimer);
        });

        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        EXPECT_FLOAT_EQ (get ("seq_velo"), snapshot == 0 ? 0.5f : 0.9f) << snapshot;
    }
}

TEST_F (StateCalls, ARackOrderReachesItsValueWhereverTheMessageLoopRunsNow)
{
    juce::String shown;

    onHostThread ([&]
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:20 41 10", nullptr);
        processor.timerCallback (Processor::rackOrderTimer);
        shown = processor.getRackOrderValue().toString();
    });

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    EXPECT_EQ (shown, "MIDIFX:20 41 10");
    EXPECT_FALSE (processor.juce::MultiTimer::isTimerRunning (Processor::rackOrderTimer)) << "the timer is not re-armed";
}
