#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedOlderAndNewer.h"
#include "HostedStateDocument.h"
#include "HostThread.h"
#include "TestOnOwnDisplay.h"
#include "Vst2AudioThread.h"
#include "Vst2Host.h"
#include "XTestMouse.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/MessageLoop.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Where the built VST 2.4's reports reach a host, and what it never hears. A host answers a report
// on the thread it comes on, and some hosts can answer only on threads of their own (Ardour writes
// a value it hears into an automation lane, timed through a tempo map only its threads hold). With
// the window closed JUCE runs the plug-in's message loop on a thread of its own, which no host
// knows: what the plug-in reports there (a snapshot pushed from its timer) reaches the host from
// its next block, on its audio thread. With the window open the host's GUI thread runs that loop
// (effEditIdle), and the plug-in's reports come there, at once. The host never hears its own sets
// back, whatever the plug-in reported before them.
namespace
{
    using OlderAndNewer::olderSnapshot;
    using OlderAndNewer::newerSnapshot;

    constexpr int numSnapshots = 12;
    constexpr double tolerance = 1.0e-6;

    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    bool isNear (float value, float expected) { return std::abs (value - expected) < tolerance; }

    const auto& velocity = OlderAndNewer::parameters[0]; // seq_velo, in the sequencer's snapshots
    const auto& pitch = OlderAndNewer::parameters[1];    // hexa_pitch1, in the Hexa snapshots

    /** Pitch Shift (-24 to 24 semitones, in steps of one) as the host sets it: between two steps. */
    constexpr float pitchShiftSemitones = 3.4f, pitchShiftStep = 3.0f;

    float normalisedPitchShift (float semitones) { return (semitones + 24.0f) / 48.0f; }

    /** What the host hears of the plug-in, on whichever thread: the thread of each report (a
        value, an edit gesture, a display change), and each value with its parameter and the edit
        gestures begun and ended before it. Attached to a host that it outlives. */
    class ReportLog
    {
    public:
        struct Value
        {
            std::thread::id thread;
            int index;
            float value;
            int gesturesBegun, gesturesEnded;
        };

        void listenTo (Vst2Host& hostToHear)
        {
            host = &hostToHear;
            host->answerReportsWith ([this] { noteReport(); });
            host->answerAutomationWith ([this] (int index, float value) { noteValue (index, value); });
        }

        /** Where the reports from now on begin: for threadsSince and valuesSince. */
        size_t markReports() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return reportThreads.size();
        }

        size_t markValues() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return values.size();
        }

        std::vector<std::thread::id> threadsSince (size_t mark) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return { reportThreads.begin() + (std::ptrdiff_t) std::min (mark, reportThreads.size()), reportThreads.end() };
        }

        std::vector<Value> valuesSince (size_t mark, std::optional<int> ofIndex = std::nullopt) const
        {
            const std::lock_guard<std::mutex> hold (lock);
            std::vector<Value> found;

            for (auto i = mark; i < values.size(); ++i)
                if (! ofIndex.has_value() || values[i].index == *ofIndex)
                    found.push_back (values[i]);

            return found;
        }

    private:
        void noteReport()
        {
            const std::lock_guard<std::mutex> hold (lock);
            reportThreads.push_back (std::this_thread::get_id());
        }

        void noteValue (int index, float value)
        {
            // Counted before the lock: the host takes its own for them.
            const auto begun = host->getNumCallbacks (audioMasterBeginEdit);
            const auto ended = host->getNumCallbacks (audioMasterEndEdit);
            const std::lock_guard<std::mutex> hold (lock);
            values.push_back ({ std::this_thread::get_id(), index, value, begun, ended });
        }

        Vst2Host* host = nullptr;
        mutable std::mutex lock;
        std::vector<std::thread::id> reportThreads;
        std::vector<Value> values;
    };

    /** How many of the threads are not the one expected. */
    int countOthers (const std::vector<std::thread::id>& threads, std::thread::id expected)
    {
        return (int) std::count_if (threads.begin(), threads.end(), [expected] (auto thread) { return thread != expected; });
    }

    int countOthers (const std::vector<ReportLog::Value>& values, std::thread::id expected)
    {
        return (int) std::count_if (values.begin(), values.end(), [expected] (const auto& value) { return value.thread != expected; });
    }
}

/** The plug-in with its window closed, the host's audio thread running blocks and its GUI thread
    (the test's) restoring, selecting and setting. */
class HostedReportThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.getEffect(), nullptr) << host.getError();
        log.listenTo (host);
        host.open (48000.0f, 512);
        host.start();
        snapshotIndex = host.findParameter ("Snapshot");
        pitchShiftIndex = host.findParameter ("Pitch Shift");
        ASSERT_GE (snapshotIndex, 0);
        ASSERT_GE (pitchShiftIndex, 0);
        ASSERT_EQ (host.findParameter ("SEQ Velo"), velocity.index());

        audio.emplace (host);

        // Snapshot 1 selected, with the older values; snapshot 2 stores the newer.
        const auto chunk = OlderAndNewer::make (HostedStateDocument::fromBytes (host.getChunk()), olderSnapshot);
        ASSERT_FALSE (chunk.isEmpty());
        host.setChunk (HostedStateDocument::toBytes (chunk));
        ASSERT_TRUE (waitUntil ([this] { return hostHolds (&OlderAndNewer::Parameter::older); }))
            << "the host never heard the restored values";
    }

    void TearDown() override
    {
        audio.reset();

        if (host.getEffect() != nullptr)
            host.stop();
    }

    /** Whether the host's record shows the older or the newer snapshot's values. */
    bool hostHolds (double OlderAndNewer::Parameter::* values) const
    {
        const auto record = host.getParameterRecord();

        for (const auto& p : OlderAndNewer::parameters)
            if (record.size() <= (size_t) p.index() || ! isNear (record[(size_t) p.index()], p.normalised (p.*values)))
                return false;

        return true;
    }

    /** The host selects the newer snapshot on its GUI thread; true once its record shows the
        snapshot's values and every report the push made has reached it: those the plug-in made
        before them reach the host by the end of the next whole block. */
    bool selectNewerSnapshot()
    {
        host.setParameter (snapshotIndex, normalisedSnapshot (newerSnapshot));
        return waitUntil ([this] { return hostHolds (&OlderAndNewer::Parameter::newer); }) && audio->waitForAWholeBlock();
    }

    ReportLog log; // outlives the host, which may call it until it closes the plug-in
    Vst2Host host { KOVA_VST2_PLUGIN_FILE };
    std::optional<Vst2AudioThread> audio; // stopped before the host stops processing
    int snapshotIndex = -1, pitchShiftIndex = -1;
};

TEST_F (HostedReportThreadTest, ASnapshotPushedWithTheWindowClosedReachesTheHostOnItsAudioThread)
{
    const auto reports = log.markReports();
    const auto values = log.markValues();
    ASSERT_TRUE (selectNewerSnapshot()) << "the host never heard the newer snapshot's values";

    // Every value the host heard is the plug-in's.
    const auto record = host.getParameterRecord();

    for (int index = 0; index < host.getEffect()->numParams; ++index)
        EXPECT_NEAR (record[(size_t) index], host.getParameter (index), tolerance) << "parameter " << index;

    const auto heard = log.valuesSince (values);
    EXPECT_FALSE (heard.empty());
    EXPECT_EQ (countOthers (heard, audio->getId()), 0) << "of " << heard.size() << " values, on other threads than the host's audio thread";
    EXPECT_EQ (countOthers (log.threadsSince (reports), audio->getId()), 0) << "reports on other threads than the host's audio thread";
    EXPECT_EQ (host.getReportsOnUnknownThreads(), 0);
}

TEST_F (HostedReportThreadTest, TheHostsOwnSetsAfterAPushAreKeptAndNeverToldBack)
{
    ASSERT_TRUE (selectNewerSnapshot()) << "the host never heard the newer snapshot's values";

    // Both over values the push reported; Pitch Shift between two of its steps.
    const auto values = log.markValues();
    host.setParameter (velocity.index(), 0.3f);
    host.setParameter (pitchShiftIndex, normalisedPitchShift (pitchShiftSemitones));

    // Longer than the plug-in ever waited to tell a host's set back, with blocks going on.
    const auto blocksBefore = audio->getBlocksDone();
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    ASSERT_TRUE (waitUntil ([&] { return audio->getBlocksDone() >= blocksBefore + 10; })) << "the audio thread ran no blocks";

    EXPECT_TRUE (log.valuesSince (values, velocity.index()).empty()) << "the host heard SEQ Velo back";
    EXPECT_TRUE (log.valuesSince (values, pitchShiftIndex).empty()) << "the host heard Pitch Shift back";

    EXPECT_FLOAT_EQ (host.getParameter (velocity.index()), 0.3f);
    EXPECT_FLOAT_EQ (host.getParameter (pitchShiftIndex), normalisedPitchShift (pitchShiftStep)) << "taken on its nearer step";

    const auto record = host.getParameterRecord();
    EXPECT_FLOAT_EQ (record[(size_t) velocity.index()], 0.3f);
    EXPECT_FLOAT_EQ (record[(size_t) pitchShiftIndex], normalisedPitchShift (pitchShiftSemitones)) << "the host keeps what it set";
}

// A snapshot pushed with the window closed waits for the host's next block to be told; a restore
// on a thread of the host's tells its values at once, within the host's call. What waited of the
// same parameters is older than the restore's values, and never follows them into the host's
// record: at rest the host's record is the plug-in's values.
TEST_F (HostedReportThreadTest, AValueToldWithinTheHostsCallIsNotFollowedByAnOlderOneThatWaited)
{
    const auto chunk = HostedStateDocument::fromBytes (host.getChunk());
    audio.reset();

    // The push's values in the parameters, and their report waiting for a block: the plug-in
    // tells them just after it let go of its lock (some milliseconds are left for that, which a
    // slow machine may not give: then nothing waits, and the test proves less but still holds).
    host.setParameter (snapshotIndex, normalisedSnapshot (newerSnapshot));
    ASSERT_TRUE (waitUntil ([this]
    {
        return std::all_of (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters), [this] (const auto& p)
                            { return isNear (host.getParameter (p.index()), p.normalised (p.newer)); });
    })) << "the plug-in never pushed the newer snapshot";
    std::this_thread::sleep_for (std::chrono::milliseconds (50));

    host.setChunk (HostedStateDocument::toBytes (chunk));
    EXPECT_TRUE (hostHolds (&OlderAndNewer::Parameter::older)) << "the restore did not tell its values within the host's call";

    audio.emplace (host);
    ASSERT_TRUE (audio->waitForAWholeBlock());

    EXPECT_TRUE (hostHolds (&OlderAndNewer::Parameter::older)) << "an older value that waited followed the restore's";

    for (const auto& p : OlderAndNewer::parameters)
        EXPECT_NEAR (host.getParameter (p.index()), p.normalised (p.older), tolerance) << p.id;

    EXPECT_EQ (host.getReportsOnUnknownThreads(), 0);
}

// A snapshot pushed with the window closed is told from the host's next block. While the host
// answers that report, the plug-in's value changes again (a restore on another thread of the
// host's), and the host, still within its answer on the audio thread, sets the reported value
// back: that set-back of the report under way is the one set the plug-in drops, so the restore's
// value stays, in the parameter and in what the selected snapshot stores.
TEST_F (HostedReportThreadTest, TheHostsSetBackOfAWaitingReportWithinItsAnswerLeavesANewerValue)
{
    const auto chunk = HostedStateDocument::fromBytes (host.getChunk());
    audio.reset();

    host.setParameter (snapshotIndex, normalisedSnapshot (newerSnapshot));
    ASSERT_TRUE (waitUntil ([this] { return isNear (host.getParameter (velocity.index()), velocity.normalised (velocity.newer)); }))
        << "the plug-in never pushed the newer snapshot";
    std::this_thread::sleep_for (std::chrono::milliseconds (50));

    const auto blockThread = std::this_thread::get_id();
    std::atomic<bool> answered { false };

    host.answerAutomationWith ([&] (int index, float value)
    {
        if (std::this_thread::get_id() != blockThread || index != velocity.index()
            || ! isNear (value, velocity.normalised (velocity.newer)) || answered.exchange (true))
            return;

        std::thread ([&] { host.setChunk (HostedStateDocument::toBytes (chunk)); }).join();
        host.setParameter (velocity.index(), value);
    });

    host.process (512);
    host.answerAutomationWith (nullptr);

    ASSERT_TRUE (answered.load()) << "the block told the host nothing of the pushed velocity";
    EXPECT_NEAR (host.getParameter (velocity.index()), velocity.normalised (velocity.older), tolerance)
        << "the host's set-back of the report under way replaced the restore's value";

    const auto saved = OlderAndNewer::read (HostedStateDocument::fromBytes (host.getChunk()), velocity);
    ASSERT_TRUE (saved.stored.has_value());
    EXPECT_NEAR (velocity.normalised (*saved.stored), velocity.normalised (velocity.older), tolerance) << "the selected snapshot";
}

namespace
{
    /** Where the Velo dial of the sequencer's control strip is, in the editor's own coordinates at
        scale 1 (1140 x 650): the strip on the left, the dial at 26, 153, 54 x 61. */
    constexpr juce::Point<int> velocityDial { 53, 182 };

    /** The user's drag at a person's pace, on a thread of the user's: presses on where, moves the
        pointer by distance pixels downwards in a few steps and lets go. A dial turns down, or up
        for a negative distance. The editor's window is looked up on the screen at each move. */
    void drag (XTestMouse& mouse, unsigned long editor, juce::Point<int> where, int distance)
    {
        static constexpr int steps = 6;
        const auto pause = [] { std::this_thread::sleep_for (std::chrono::milliseconds (20)); };
        const auto moveTo = [&] (juce::Point<int> point)
        {
            mouse.moveTo (mouse.getScreenPosition (editor) + point);
            pause();
        };

        moveTo (where);
        mouse.press();
        pause();

        for (int step = 1; step <= steps; ++step)
            moveTo (where + juce::Point<int> (0, distance * step / steps));

        mouse.release();
        pause();
    }
}

/** The plug-in's editor open in a window of the host's, on a display of the test's own with a
    window manager, the host's audio thread running blocks and its GUI thread (the test's) sending
    effEditIdle. */
TEST (HostedReportThreadWindowOpen, AKnobTurnedAndASnapshotSelectedReachTheHostOnItsGuiThreadAtOnce)
{
    if (! isOnOwnDisplay())
    {
        runCurrentTestOnNewDisplay (120);
        return;
    }

    const auto windowManager = startWindowManagerForEditors();

    if (windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager";

    ReportLog log;
    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    log.listenTo (host);
    host.open (48000.0f, 512);
    host.start();

    const auto guiThread = std::this_thread::get_id();
    const auto snapshotIndex = host.findParameter ("Snapshot");
    ASSERT_GE (snapshotIndex, 0);

    const auto chunk = OlderAndNewer::make (HostedStateDocument::fromBytes (host.getChunk()), olderSnapshot);
    ASSERT_FALSE (chunk.isEmpty());
    host.setChunk (HostedStateDocument::toBytes (chunk));

    HostWindow window;
    XTestMouse mouse;
    ERect* rect = nullptr;
    host.dispatch (effEditGetRect, 0, 0, &rect);
    host.dispatch (effEditOpen, 0, 0, window.getWindowHandle());
    const auto editor = mouse.isAvailable() ? mouse.findFirstChild ((unsigned long) window.getWindowHandle()) : 0;

    // About 10 ms of the GUI thread: its own message loop, then the plug-in's share.
    const auto driveGuiThreadUntil = [&] (auto&& done, int maxMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;

        while (! done() && juce::Time::getMillisecondCounter() < end)
        {
            runMessageLoopUntil ([] { return false; }, 10);
            host.idle();
        }

        return done();
    };

    const juce::ScopeGuard closeEditor { [&] { host.dispatch (effEditClose); } };

    ASSERT_TRUE (mouse.isAvailable()) << "no XTest on the display";
    ASSERT_NE (editor, 0ul) << "the editor has no window in the host's";
    ASSERT_TRUE (driveGuiThreadUntil ([&] { return mouse.isViewable (editor); }, 10000)) << "the editor's window never showed";
    driveGuiThreadUntil ([] { return false; }, 300);

    const auto before = host.getParameter (velocity.index());
    ASSERT_NEAR (before, velocity.normalised (velocity.older), tolerance);

    std::optional<Vst2AudioThread> audio;
    audio.emplace (host);

    // The user turns the dial up while the GUI thread goes on.
    const auto begun = host.getNumCallbacks (audioMasterBeginEdit), ended = host.getNumCallbacks (audioMasterEndEdit);
    auto reports = log.markReports();
    auto values = log.markValues();

    {
        const HostThread user ([&] { drag (mouse, editor, velocityDial, -30); });
        driveGuiThreadUntil ([&] { return user.isDone(); }, 30000);
    }

    ASSERT_TRUE (driveGuiThreadUntil ([&] { return host.getNumCallbacks (audioMasterEndEdit) > ended; }, 10000)) << "the drag ended no gesture";

    const auto turned = log.valuesSince (values, velocity.index());
    ASSERT_FALSE (turned.empty()) << "the drag missed the dial: SEQ Velo " << host.getParameter (velocity.index());
    EXPECT_GT (host.getParameter (velocity.index()), before);
    EXPECT_EQ (host.getNumCallbacks (audioMasterBeginEdit), begun + 1);
    EXPECT_EQ (host.getNumCallbacks (audioMasterEndEdit), ended + 1);

    for (const auto& value : turned)
        EXPECT_TRUE (value.gesturesBegun == begun + 1 && value.gesturesEnded == ended) << "a value outside the gesture: " << value.value;

    EXPECT_FLOAT_EQ (turned.back().value, host.getParameter (velocity.index()));
    EXPECT_EQ (countOthers (log.threadsSince (reports), guiThread), 0) << "reports of the drag on other threads than the GUI thread";

    // The host selects the newer snapshot on its GUI thread.
    reports = log.markReports();
    values = log.markValues();
    host.setParameter (snapshotIndex, normalisedSnapshot (newerSnapshot));

    const auto showsNewer = [&]
    {
        const auto record = host.getParameterRecord();
        return isNear (record[(size_t) velocity.index()], velocity.normalised (velocity.newer))
            && isNear (record[(size_t) pitch.index()], pitch.normalised (pitch.newer));
    };

    ASSERT_TRUE (driveGuiThreadUntil (showsNewer, 10000)) << "the host never heard the newer snapshot's values";
    EXPECT_FALSE (log.valuesSince (values).empty());
    EXPECT_EQ (countOthers (log.threadsSince (reports), guiThread), 0) << "reports of the push on other threads than the GUI thread";
    EXPECT_EQ (host.getReportsOnUnknownThreads(), 0);

    audio.reset();
}
