#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/PluginWithEditor.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

#include <atomic>
#include <thread>
#include <vector>

// With the editor open, a VST 2.4 host on Linux drives JUCE's message loop from its GUI thread:
// at every effEditIdle JUCE's wrapper names that thread the message thread again and dispatches
// what is pending there. Meanwhile the host's other threads set parameters, restore and save, and
// each parameter change asks whether it is made on the message thread, reading the id that every
// idle writes. Run under ThreadSanitizer, a read of that id that is not synchronised with its
// write is a report.
//
// ThreadSanitizer misses such a read when the host thread took, before it, a lock that the GUI
// thread let go after its latest naming: the dispatch of the work handed over sets parameters
// through the listener locks the host's calls take, and a save takes JUCE's own lock of the id.
// Whether a race was seen would hang on the scheduling; so each automation call falls between an
// idle's naming and its dispatch: the GUI thread waits, after naming itself, for a call that began
// after the naming. They count through relaxed atomics, which order nothing for ThreadSanitizer.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    /** The host's GUI thread: at each idle it does what JUCE's host-driven event loop does, until
        stop holds or the bound has passed. Between the naming and the dispatch it waits for one
        host call, as long as host calls are to come. */
    class IdlingGuiThread
    {
    public:
        explicit IdlingGuiThread (const std::atomic<bool>& stop)
            : thread ([this, &stop]
            {
                const auto end = juce::Time::getMillisecondCounter() + 120000;

                while (! stop && juce::Time::getMillisecondCounter() < end)
                {
                    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
                    const auto callsBefore = calls.load (std::memory_order_relaxed);
                    namings.fetch_add (1, std::memory_order_relaxed);
                    awaitChange (calls, callsBefore);
                    dispatchPendingMessages();
                    ++idles;
                }

                callsDone.store (true, std::memory_order_relaxed);
            })
        {
        }

        /** Makes a host call once the GUI thread has named itself anew. From one host thread. */
        template <typename Call>
        void callBetweenNamingAndDispatch (Call&& call)
        {
            awaitChange (namings, lastNamingSeen);
            lastNamingSeen = namings.load (std::memory_order_relaxed);
            call();
            calls.fetch_add (1, std::memory_order_relaxed);
        }

        /** Tells the GUI thread that no more calls come: its idles wait for none. */
        void endCalls()     { callsDone.store (true, std::memory_order_relaxed); }

        /** Waits for the thread and gives the message loop back to the calling thread. */
        int join()
        {
            thread.join();
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            return idles;
        }

    private:
        /** Bounded, so that a call that waits for the message loop only slows the idles down. */
        void awaitChange (const std::atomic<int>& count, int from) const
        {
            const auto end = juce::Time::getMillisecondCounter() + 1000;

            while (count.load (std::memory_order_relaxed) == from && ! callsDone.load (std::memory_order_relaxed)
                   && juce::Time::getMillisecondCounter() < end)
                std::this_thread::yield();
        }

        std::atomic<int> idles { 0 }, namings { 0 }, calls { 0 };
        std::atomic<bool> callsDone { false };
        int lastNamingSeen = 0;
        std::thread thread;
    };
}

TEST (HostDrivenMessageLoop, HostThreadsSetRestoreAndSaveWhileTheGuiThreadDrivesTheMessageLoop)
{
    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& processor = host.getProcessorAs<Processor>();
    processor.timerCallback (Processor::initialLoadTimer);
    const auto state = host.saveState();

    OpenEditor editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // A snapshot selection, a sequencer value and a cell's pitch: each marks the preset, and the
    // selection also pushes its snapshot, both decided by the thread they come on.
    std::vector<juce::AudioProcessorParameter*> parameters;

    for (const auto* id : { "snapshot_snap", "seq_gate", "hexa_pitch2" })
        parameters.push_back (processor.getParameters()[processor.getIndexOfId (id)]);

    constexpr int rounds = 25;
    std::atomic<bool> hostThreadsDone { false };
    std::atomic<int> restores { 0 };
    IdlingGuiThread gui (hostThreadsDone);

    std::thread automation ([&]
    {
        juce::Random random (11);

        for (int i = 0; i < rounds * 20; ++i)
            gui.callBetweenNamingAndDispatch ([&]
            {
                parameters[(size_t) i % parameters.size()]->setValueNotifyingHost (random.nextFloat());
            });

        gui.endCalls();
    });

    std::thread stateCalls ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            parameters[(size_t) i % parameters.size()]->setValueNotifyingHost ((float) i / rounds);
            host.restoreState (state);
            ++restores;
            host.saveState();
        }
    });

    automation.join();
    stateCalls.join();
    hostThreadsDone = true;
    EXPECT_GT (gui.join(), 0);
    dispatchPendingMessages();

    EXPECT_EQ (restores.load(), rounds);
    editor.reset();
}
