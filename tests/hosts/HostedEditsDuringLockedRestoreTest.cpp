#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "HostThread.h"
#include "TestOnOwnDisplay.h"
#include "Vst2Host.h"
#include "XTestMouse.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"
#include "support/MessageLoop.h"
#include "support/ThreadStacks.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A host holds a lock of its own around its state call (VST 2.4 effSetChunk) on one of its
// threads, and takes the same lock in its answers to the plug-in's reports and gestures
// (audioMasterAutomate, audioMasterBeginEdit, audioMasterEndEdit). Meanwhile the user turns a
// knob, clicks Undo and Redo or clicks snapshot buttons in the plug-in's open editor, and the
// host's audio thread automates the knob's parameter. The restore reports the values it sets on
// the host's thread, the editor reports the user's edits on the plug-in's message thread (the
// host's GUI thread, in effEditIdle), the automation sets the parameter on the audio thread: none
// of them may hold a lock of the plug-in's while it waits for the host's, or all three wait for
// good. The mouse is a real one to the X server, on a display of the test's own.
namespace
{
    enum class Edits { knobDragsWithUndoRedo, snapshotClicksWithKnobDrags };

    struct EditCase
    {
        Edits edits;
        const char* name;
    };

    void PrintTo (const EditCase& editCase, std::ostream* stream) { *stream << editCase.name; }

    /** Where the editor's controls are at scale 1 (1140 x 650, the bottom panel shown), in the
        editor's own coordinates, from the layout of its panels: the menu bar's Undo and Redo
        buttons (from x 884 and 940, 51 wide, y 4 to 22), the Velo dial of the Hexa control strip
        (26, 153, 54 x 61), the lower pages' selector button of the snapshot page (395, 380,
        23 x 23) and the snapshot buttons on that page (444 + 19 i, 403, 19 x 25). */
    namespace Layout
    {
        constexpr juce::Point<int> undo { 909, 13 }, redo { 965, 13 };
        constexpr juce::Point<int> velocityDial { 53, 182 };
        constexpr juce::Point<int> snapshotPage { 406, 391 };

        constexpr juce::Point<int> snapshotButton (int snapshot) { return { 453 + 19 * snapshot, 415 }; }
    }

    constexpr int numSnapshots = 12;

    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    bool isNear (float value, float expected) { return std::abs (value - expected) < 1.0e-4f; }

    /** A saved state's selected snapshot, and the velocity and gate it shows and that snapshot
        stores. */
    struct Selection
    {
        int snapshot;
        double velocity, gate;
    };

    juce::MemoryBlock withSelection (const juce::MemoryBlock& chunk, const Selection& selection)
    {
        auto document = HostedStateDocument::read (chunk);
        auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;

        if (snapshots == nullptr)
            return {};

        const auto name = "snap" + juce::String (selection.snapshot + 1);
        auto* stored = snapshots->getChildByName (name);

        for (auto* element : { document.get(), stored != nullptr ? stored : snapshots->createNewChildElement (name) })
        {
            element->setAttribute ("seq_velo", selection.velocity);
            element->setAttribute ("seq_gate", selection.gate);
        }

        document->setAttribute ("snapshot_snap", selection.snapshot);
        return HostedStateDocument::write (*document);
    }

    /** The user at the mouse, at a person's pace: the plug-in's message loop takes the events
        whenever it runs. Points are the editor's; its window is looked up on the screen at each
        move, wherever the window manager has put it. */
    class User
    {
    public:
        User (XTestMouse& mouseToUse, unsigned long editorWindow) : mouse (mouseToUse), editor (editorWindow) {}

        void click (juce::Point<int> where)
        {
            moveTo (where);
            mouse.press();
            pause();
            mouse.release();
            pause();
        }

        /** Presses on where, moves the pointer by distance pixels downwards in a few steps and
            lets go: a dial turns down, or up for a negative distance. */
        void drag (juce::Point<int> where, int distance)
        {
            static constexpr int steps = 6;
            moveTo (where);
            mouse.press();
            pause();

            for (int step = 1; step <= steps; ++step)
                moveTo (where + juce::Point<int> (0, distance * step / steps));

            mouse.release();
            pause();
        }

    private:
        void moveTo (juce::Point<int> where)
        {
            mouse.moveTo (mouse.getScreenPosition (editor) + where);
            pause();
        }

        static void pause() { std::this_thread::sleep_for (std::chrono::milliseconds (20)); }

        XTestMouse& mouse;
        const unsigned long editor;
    };

    /** One round of the case's edits. */
    void edit (User& user, Edits edits, int round)
    {
        const auto dragDistance = round % 2 == 0 ? -30 : 30;

        switch (edits)
        {
            case Edits::knobDragsWithUndoRedo:
                user.drag (Layout::velocityDial, dragDistance);
                user.click (Layout::undo);
                user.click (Layout::redo);
                break;

            case Edits::snapshotClicksWithKnobDrags:
                user.click (Layout::snapshotButton (1 + round % 3));
                user.drag (Layout::velocityDial, dragDistance);
                break;
        }
    }

    /** The built VST 2.4 with its editor open in a window of the host's, the user's mouse on the
        display, and a watchdog over all of it, up to the plug-in's closing: threads that wait for
        each other fail the case with every thread's stack. [GUI thread] */
    class EditorSession
    {
    public:
        EditorSession()
        {
            if (host.getEffect() == nullptr)
                return;

            host.open (48000.0f, 512);
            host.start();
            velocity = host.findParameter ("SEQ Velo");
            snapshot = host.findParameter ("Snapshot");

            ERect* rect = nullptr;
            host.dispatch (effEditGetRect, 0, 0, &rect);
            host.dispatch (effEditOpen, 0, 0, window.getWindowHandle());
            editorWindow = mouse.isAvailable() ? mouse.findFirstChild ((unsigned long) window.getWindowHandle()) : 0;

            if (editorWindow != 0)
            {
                user.emplace (mouse, editorWindow);
                driveGuiThreadUntil ([this] { return mouse.isViewable (editorWindow); });
                driveGuiThreadUntil ([] { return false; }, 300);
            }
        }

        ~EditorSession()
        {
            if (host.getEffect() != nullptr)
                host.dispatch (effEditClose);
        }

        /** Empty when the plug-in, its parameters, its editor's window or the mouse are missing. */
        juce::String getError() const
        {
            if (host.getEffect() == nullptr)
                return host.getError();

            if (velocity < 0 || snapshot < 0)
                return "no SEQ Velo or Snapshot parameter";

            if (! mouse.isAvailable())
                return "no XTest on the display";

            return editorWindow == 0 ? "the editor has no window in the host's" : "";
        }

        /** About 10 ms of the host's GUI thread: its own message loop, then the plug-in's share
            (effEditIdle, in which JUCE's wrapper runs the plug-in's message loop while the editor
            is open). */
        void driveGuiThread()
        {
            runMessageLoopUntil ([] { return false; }, 10);
            host.idle();
        }

        /** Drives the GUI thread until done() holds or about maxMilliseconds have passed;
            returns done(). */
        template <typename Condition>
        bool driveGuiThreadUntil (Condition&& done, int maxMilliseconds = 10000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;

            while (! done() && juce::Time::getMillisecondCounter() < end)
                driveGuiThread();

            return done();
        }

        /** The user's gestures, on a thread of the user's while the GUI thread runs. */
        void act (const std::function<void (User&)>& gestures)
        {
            const HostThread person ([&] { gestures (*user); });

            while (! person.isDone())
                driveGuiThread();
        }

        /** Whether the parameter, as the host reads it, comes to a wanted value. */
        bool parameterBecomes (int index, const std::function<bool (float)>& isWanted)
        {
            return driveGuiThreadUntil ([&] { return isWanted (host.getParameter (index)); });
        }

        Vst2Host& getHost() { return host; }
        User& getUser() { return *user; }
        int getVelocityIndex() const noexcept { return velocity; }
        int getSnapshotIndex() const noexcept { return snapshot; }

    private:
        static constexpr int bound = 90;

        const StackWatchdog watchdog { std::chrono::seconds (bound), []
        {
            return "The case did not end within " + std::to_string (bound) + " s: threads wait for each other";
        } };
        Vst2Host host { KOVA_VST2_PLUGIN_FILE };
        HostWindow window;
        XTestMouse mouse;
        unsigned long editorWindow = 0;
        std::optional<User> user;
        int velocity = -1, snapshot = -1;
    };
}

class HostedEditsDuringLockedRestoreTest : public ::testing::TestWithParam<EditCase> {};

TEST_P (HostedEditsDuringLockedRestoreTest, NoThreadWaitsForGood)
{
    if (! isOnOwnDisplay())
    {
        runCurrentTestOnNewDisplay (300);
        return;
    }

    const auto windowManager = startWindowManagerForEditors();

    if (windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager";

    EditorSession session;
    ASSERT_TRUE (session.getError().isEmpty()) << session.getError();

    auto& host = session.getHost();
    const auto edits = GetParam().edits;
    const auto velocity = session.getVelocityIndex(), snapshot = session.getSnapshotIndex();

    // The snapshot page shows, in the states the host restores too.
    session.act ([] (User& person) { person.click (Layout::snapshotPage); });
    session.driveGuiThreadUntil ([] { return false; }, 100);

    const auto saved = HostedStateDocument::fromBytes (host.getChunk());
    const juce::MemoryBlock states[] { withSelection (saved, { 5, 0.3, 0.4 }), withSelection (saved, { 0, 0.8, 0.7 }) };
    ASSERT_FALSE (states[0].isEmpty());

    host.setChunk (HostedStateDocument::toBytes (states[0]));
    ASSERT_TRUE (session.parameterBecomes (velocity, [] (float value) { return isNear (value, 0.3f); }));

    // The gestures reach what they aim at while nothing else happens: a drag up turns the dial,
    // Undo takes the turn back and Redo makes it again; a snapshot button selects its snapshot.
    session.act ([] (User& person) { person.drag (Layout::velocityDial, -30); });
    ASSERT_TRUE (session.parameterBecomes (velocity, [] (float value) { return value > 0.35f; }))
        << "the drag missed the dial: SEQ Velo " << host.getParameter (velocity);
    const auto turned = host.getParameter (velocity);

    session.act ([] (User& person) { person.click (Layout::undo); });
    ASSERT_TRUE (session.parameterBecomes (velocity, [] (float value) { return isNear (value, 0.3f); }))
        << "Undo took nothing back: SEQ Velo " << host.getParameter (velocity);
    session.act ([] (User& person) { person.click (Layout::redo); });
    ASSERT_TRUE (session.parameterBecomes (velocity, [turned] (float value) { return isNear (value, turned); }))
        << "Redo did nothing: SEQ Velo " << host.getParameter (velocity);

    if (edits == Edits::snapshotClicksWithKnobDrags)
    {
        session.act ([] (User& person) { person.click (Layout::snapshotButton (2)); });
        ASSERT_TRUE (session.parameterBecomes (snapshot, [] (float value) { return isNear (value, normalisedSnapshot (2)); }))
            << "the click selected no snapshot";
    }

    // The host's lock: its own thread takes it again in its answers to the restore's reports.
    std::recursive_mutex hostLock;
    host.answerReportsWith ([&hostLock] { const std::lock_guard<std::recursive_mutex> hold (hostLock); });

    // A fixed amount of the user's work; the host's threads go on as long as the user acts.
    static constexpr int rounds = 25;
    std::atomic<bool> userDone { false }, stopping { false };

    {
        const HostThread restorer ([&]
        {
            for (int i = 0; ! userDone; ++i)
            {
                {
                    const std::lock_guard<std::recursive_mutex> hold (hostLock);
                    host.setChunk (HostedStateDocument::toBytes (states[i % 2]));
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (3));
            }
        });

        const HostThread audio ([&]
        {
            for (int block = 0; ! stopping; ++block)
            {
                host.setParameter (velocity, 0.1f + 0.1f * (float) (block % 8));
                host.process (512);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

        {
            const HostThread person ([&]
            {
                for (int round = 0; round < rounds; ++round)
                    edit (session.getUser(), edits, round);

                userDone = true;
            });

            while (! (person.isDone() && restorer.isDone()))
                session.driveGuiThread();
        }

        stopping = true;
    }

    // At rest, the plug-in still saves a state that reads back, and the host's record of the
    // automated parameter comes to the plug-in's value.
    ASSERT_NE (HostedStateDocument::read (HostedStateDocument::fromBytes (host.getChunk())), nullptr);
    EXPECT_TRUE (session.driveGuiThreadUntil ([&] { return isNear (host.getParameterRecord()[(size_t) velocity], host.getParameter (velocity)); }))
        << "the host's record " << host.getParameterRecord()[(size_t) velocity] << ", the plug-in's value " << host.getParameter (velocity);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedEditsDuringLockedRestoreTest,
                          ::testing::Values (EditCase { Edits::knobDragsWithUndoRedo, "KnobDragsWithUndoRedo" },
                                             EditCase { Edits::snapshotClicksWithKnobDrags, "SnapshotClicksWithKnobDrags" }),
                          caseName);
