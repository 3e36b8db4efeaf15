#include "SnapshotEditorFixture.h"

#include "support/CaseName.h"
#include "support/ThreadStacks.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// A host may hold a lock of its own around a state call on one of its threads, and take the same
// lock in its answers to the plug-in's reports of values and edit gestures (VST 2.4
// audioMasterAutomate, audioMasterBeginEdit and audioMasterEndEdit; a processor listener in
// process). While such a host restores in a loop and automates a parameter on its audio thread,
// the user turns knobs, clicks Undo and Redo, and clicks snapshot buttons in the open editor. No
// thread may wait for another for good: a watchdog thread prints every thread's stack when the
// work does not end, since the message thread itself may be the one that waits. At rest, the
// parameters show the selected snapshot and the host's record of the automated parameter is its
// value.
namespace
{
    /** The host's answers, as its wrapper gives them, taking the lock it holds around its restores
        (re-entered by the restoring thread, which hears of the restored values itself). */
    class LockingHost final : public juce::AudioProcessorListener
    {
    public:
        LockingHost (juce::AudioProcessor& p, juce::RangedAudioParameter& automatedParameter)
            : processor (p), automated (automatedParameter), automatedIndex (automatedParameter.getParameterIndex())
        {
            processor.addListener (this);
        }

        ~LockingHost() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // A report of the host's own set on its audio thread goes back to no one, as in JUCE's
            // VST 2.4 wrapper.
            if (std::this_thread::get_id() == automationThread.load())
                return;

            const std::lock_guard<std::recursive_mutex> hold (hostLock);

            if (index == automatedIndex)
                record (value);
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { answer(); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { answer(); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** [the host's thread] A restore, holding the host's lock. */
        void restore (const juce::MemoryBlock& state)
        {
            const std::lock_guard<std::recursive_mutex> hold (hostLock);
            ++restoresBegun;
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }

        /** Restores begun: one more than those done while the host's thread holds its lock. */
        int getRestoresBegun() const noexcept { return restoresBegun.load(); }

        /** [the host's audio thread] The host's own set, as its wrapper makes it, without its lock;
            recorded once made. */
        void automate (float normalised)
        {
            automationThread = std::this_thread::get_id();
            automated.setValueNotifyingHost (normalised);
            record (normalised);
        }

        float getRecord() const
        {
            const std::lock_guard<std::mutex> hold (recordLock);
            return recorded;
        }

    private:
        void answer() { const std::lock_guard<std::recursive_mutex> hold (hostLock); }

        void record (float normalised)
        {
            const std::lock_guard<std::mutex> hold (recordLock);
            recorded = normalised;
        }

        juce::AudioProcessor& processor;
        juce::RangedAudioParameter& automated;
        const int automatedIndex;
        std::atomic<std::thread::id> automationThread;
        std::atomic<int> restoresBegun { 0 };
        std::recursive_mutex hostLock;
        mutable std::mutex recordLock;
        float recorded = -1.0f;
    };

    /** Far more than a case takes when no thread waits for good, ThreadSanitizer's slowing
        included. */
   #if defined (__SANITIZE_THREAD__)
    constexpr std::chrono::seconds hangBound { 300 };
   #else
    constexpr std::chrono::seconds hangBound { 60 };
   #endif

    /** What the user does in the open editor, through the components' mouse handlers. */
    struct Action
    {
        enum Kind { undo, redo, turnKnob, clickSnapshot } kind;
        int target = 0;   // the Hexa strip's knob, or the snapshot numbered as its button shows it
    };

    const Action undoStep { Action::undo }, redoStep { Action::redo };
    Action turn (int knob) { return { Action::turnKnob, knob }; }
    Action clickOn (int snapshot) { return { Action::clickSnapshot, snapshot }; }

    struct EditCase
    {
        const char* name;
        std::vector<Action> script;   // done in turn, over and over
    };

    void PrintTo (const EditCase& editCase, std::ostream* stream) { *stream << editCase.name; }

    /** Each round, the host restores once and the user does one action. */
    constexpr int rounds = 24;

    /** Neither the host nor the user gets more rounds ahead of the other than this: a restore
        then meets the user's actions however fast either side runs, and the host may restore
        again while an action that waited for it is still under way. */
    constexpr int lead = 3;

    /** The host's audio thread sets the automated parameter this many more times once the others
        are done, so that the last word is the host's. */
    constexpr int automationTail = 20;
}

class EditsDuringLockedRestore : public SnapshotEditorFixture,
                                 public ::testing::WithParamInterface<EditCase>
{
protected:
    juce::RangedAudioParameter& gate = *state.getParameter ("seq_gate");

    /** Two states that select different snapshots, which hold different values. */
    std::array<juce::MemoryBlock, 2> savedStates;

    EditsDuringLockedRestore()
    {
        processor.timerCallback (Kovastrata2_freeAudioProcessor::initialLoadTimer);
        processor.getStateInformation (savedStates[0]);

        setParam ("snapshot_snap", 1.0f);
        setParam ("seq_gate", 0.45f);
        dispatchPendingMessages();
        processor.getStateInformation (savedStates[1]);
    }

    void perform (const Action& action, int round)
    {
        switch (action.kind)
        {
            case Action::undo:
                undo();
                break;

            case Action::redo:
                redo();
                break;

            case Action::turnKnob:
            {
                // Up on one pass through the script, down on the next, so that the value moves.
                const auto up = (round / (int) GetParam().script.size()) % 2 == 0;
                dragHexaKnob (action.target, up ? juce::Point<float> { 30.0f, -30.0f } : juce::Point<float> { -30.0f, 30.0f });
                break;
            }

            case Action::clickSnapshot:
                click (snapshotButton (action.target));
                break;
        }
    }
};

TEST_P (EditsDuringLockedRestore, NoThreadWaitsForGoodAndTheValuesSettleOnTheSelectedSnapshot)
{
    LockingHost daw (processor, gate);
    std::atomic<int> restoresDone { 0 }, actionsDone { 0 };
    std::atomic<bool> othersDone { false };

    {
        const StackWatchdog watch (hangBound, [&]
        {
            return "threads still at work after " + std::to_string (hangBound.count()) + " s in " + GetParam().name + ": "
                   + std::to_string (daw.getRestoresBegun()) + " of " + std::to_string (rounds)
                   + " restores begun, " + std::to_string (restoresDone.load()) + " done, and " + std::to_string (actionsDone.load())
                   + " user actions done";
        });

        std::thread audio ([&]
        {
            juce::Random random (5);

            for (int tail = automationTail; tail > 0; tail -= othersDone ? 1 : 0)
            {
                daw.automate (random.nextFloat());
                host.processBlock (64);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

        std::thread hostThread ([&]
        {
            for (int k = 0; k < rounds; ++k)
            {
                while (actionsDone < k - lead)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));

                daw.restore (savedStates[(size_t) k % savedStates.size()]);
                ++restoresDone;
            }
        });

        const auto& script = GetParam().script;
        const auto boundMs = (int) std::chrono::duration_cast<std::chrono::milliseconds> (hangBound).count();

        for (int m = 0; m < rounds; ++m)
        {
            runMessageLoopUntil ([&] { return restoresDone >= m - lead; }, boundMs);

            // A pause of its own length before each action, in which the timers run: the actions
            // meet the restores at varying points.
            runMessageLoopUntil ([] { return false; }, (m * 7) % 16);
            perform (script[(size_t) m % script.size()], m);
            dispatchPendingMessages();
            ++actionsDone;
        }

        // The message thread goes on with its loop while the host finishes, as a host's does.
        runMessageLoopUntil ([&] { return restoresDone == rounds; }, boundMs);
        hostThread.join();
        othersDone = true;
        audio.join();
    }

    // What the restores and the edits left to the message thread, and a few ticks of the hand-over
    // timer, which tells the host what it has not heard.
    dispatchPendingMessages();

    for (int tick = 0; tick < 3; ++tick)
        processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);

    const auto off = parametersOffTheSelection();
    EXPECT_TRUE (off.isEmpty()) << "parameters that do not show snapshot " << processor.getCurrentSnapshot() + 1
                                << "'s values: " << off.joinIntoString (", ");
    EXPECT_FLOAT_EQ (daw.getRecord(), gate.getValue()) << "the host's record of the automated gate";
}

INSTANTIATE_TEST_SUITE_P (Edits, EditsDuringLockedRestore,
                          ::testing::Values (EditCase { "UndoAndRedo", { undoStep, redoStep } },
                                             EditCase { "KnobDrags", { turn (SnapshotEditorFixture::gateKnob), turn (SnapshotEditorFixture::veloKnob) } },
                                             EditCase { "SnapshotClicks", { clickOn (2), clickOn (3), clickOn (6) } },
                                             EditCase { "SnapshotClicksWithDrags",
                                                        { clickOn (2), turn (SnapshotEditorFixture::gateKnob), clickOn (3),
                                                          turn (SnapshotEditorFixture::veloKnob), clickOn (6) } }),
                          caseName);
