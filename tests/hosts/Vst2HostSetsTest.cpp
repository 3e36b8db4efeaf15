#include <gtest/gtest.h>

#include "HostThread.h"
#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "TestOnOwnDisplay.h"
#include "Vst2AudioThread.h"
#include "Vst2Host.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/MessageLoop.h"
#include "support/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// A VST 2.4 host's sets, as the built plug-in takes them: every set is the host's and is never
// told back to it, whichever of its threads makes it, on whatever other parameter another of its
// threads sets at the same moment, right after it selected a snapshot, and when it sets the value
// the parameter holds already while the plug-in has still to report that value of its own. A
// snapshot switch tells the host what it changed and nothing else.
namespace
{
    /** The two snapshots the tests switch between, as the user numbers them snapshot 1 and 2 (the
        parameter's 0 and 1 of 0..11). */
    constexpr int olderSnapshot = 0, newerSnapshot = 1, numSnapshots = 12;
    constexpr double tolerance = 1.0e-6;

    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }
    int otherThan (int snapshot) { return snapshot == olderSnapshot ? newerSnapshot : olderSnapshot; }

    bool isNear (float value, float expected) { return std::abs (value - expected) < tolerance; }

    /** A value of the sequencer's snapshots that the two hold differently, in 0..1 (its
        parameter's own range, so its normalised value too). */
    struct SnapshotValue
    {
        const char* id;
        const char* name;
        float older, newer;

        float in (int snapshot) const { return snapshot == olderSnapshot ? older : newer; }
    };

    constexpr SnapshotValue velocity { "seq_velo", "SEQ Velo", 0.2f, 0.9f };
    constexpr SnapshotValue gate { "seq_gate", "SEQ Gate", 0.35f, 0.8f };
    constexpr const SnapshotValue* snapshotValues[] { &velocity, &gate };

    /** The chunk with the sequencer's snapshots replaced by the two, and snapshot 1 selected
        with its values shown; every other value is what both snapshots read when they lack it.
        Empty when the chunk holds no state. */
    juce::MemoryBlock makeTwoSnapshots (const juce::MemoryBlock& chunk)
    {
        auto document = HostedStateDocument::read (chunk);
        auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;

        if (snapshots == nullptr)
            return {};

        snapshots->deleteAllChildElements();
        auto* older = snapshots->createNewChildElement ("snap" + juce::String (olderSnapshot + 1));
        auto* newer = snapshots->createNewChildElement ("snap" + juce::String (newerSnapshot + 1));
        document->setAttribute ("snapshot_snap", olderSnapshot);

        for (const auto* value : snapshotValues)
        {
            older->setAttribute (value->id, value->older);
            newer->setAttribute (value->id, value->newer);
            document->setAttribute (value->id, value->older);
        }

        return HostedStateDocument::write (*document);
    }

    /** The host's indices of the parameters the tests set, as the plug-in names them; -1 where
        it has none. */
    struct Indices
    {
        explicit Indices (Vst2Host& host)
            : snapshot (host.findParameter ("Snapshot")),
              pitchShift (host.findParameter ("Pitch Shift")),
              velocity (host.findParameter (::velocity.name)),
              gate (host.findParameter (::gate.name))
        {
        }

        bool areAllFound() const { return std::min ({ snapshot, pitchShift, velocity, gate }) >= 0; }
        int of (const SnapshotValue& value) const { return &value == &::velocity ? velocity : gate; }

        int snapshot, pitchShift, velocity, gate;
    };

    /** Pitch Shift (-24 to 24 semitones, in steps of one) as a host sets it: between two steps. */
    constexpr float pitchShiftSemitones = 3.4f, pitchShiftStep = 3.0f;

    float normalisedPitchShift (float semitones) { return (semitones + 24.0f) / 48.0f; }

    /** The values the plug-in reports to the host from now on, per parameter. */
    class ReportedSince
    {
    public:
        explicit ReportedSince (const Vst2Host& hostToCount) : host (hostToCount)
        {
            for (int index = 0; index < host.getEffect()->numParams; ++index)
                before.push_back (host.getNumReportedValues (index));
        }

        int of (int index) const { return host.getNumReportedValues (index) - before[(size_t) index]; }

        /** The parameters reported since, with how often each was. */
        std::map<int, int> all() const
        {
            std::map<int, int> reported;

            for (int index = 0; index < (int) before.size(); ++index)
                if (const auto count = of (index); count != 0)
                    reported[index] = count;

            return reported;
        }

    private:
        const Vst2Host& host;
        std::vector<int> before;
    };

    std::string describe (const std::map<int, int>& reported)
    {
        std::ostringstream text;

        for (const auto& [index, count] : reported)
            text << " " << index << " (" << count << "x)";

        return text.str();
    }

    /** Which of the host's threads sets a value. */
    enum class SetOn
    {
        guiThread,
        audioThread,
        workerThread
    };

    const char* nameOf (SetOn thread)
    {
        return thread == SetOn::guiThread ? "the GUI thread" : thread == SetOn::audioThread ? "the audio thread" : "a worker thread";
    }

    /** A host's set of a snapshot value to what the snapshot just selected holds, on one of its
        threads, with the other value, which shows when the selection's values have reached the
        host. */
    struct EqualSet
    {
        SetOn thread;
        const SnapshotValue* set;
        const SnapshotValue* witness;
    };

    constexpr EqualSet equalSets[] {
        { SetOn::guiThread, &velocity, &gate },    { SetOn::audioThread, &velocity, &gate },
        { SetOn::workerThread, &velocity, &gate }, { SetOn::guiThread, &gate, &velocity },
        { SetOn::audioThread, &gate, &velocity },  { SetOn::workerThread, &gate, &velocity },
    };
}

/** The plug-in with its window closed (its messages on JUCE's own thread, whose reports reach
    the host from its next block), snapshot 1 selected with the older values and snapshot 2
    holding the newer. The test's thread is the host's GUI thread, and runs the blocks itself
    unless a test starts an audio thread. */
class Vst2HostSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.getEffect(), nullptr) << host.getError();
        host.open (48000.0f, 512);
        host.start();
        ASSERT_TRUE (indices.areAllFound());

        const auto chunk = makeTwoSnapshots (HostedStateDocument::fromBytes (host.getChunk()));
        ASSERT_FALSE (chunk.isEmpty());
        host.setChunk (HostedStateDocument::toBytes (chunk));
        ASSERT_TRUE (processUntil ([this] { return hostHolds (velocity, olderSnapshot) && hostHolds (gate, olderSnapshot); }))
            << "the host never heard the restored values";
    }

    void TearDown() override
    {
        audio.reset();

        if (host.getEffect() != nullptr)
            host.stop();
    }

    /** Whether the host's record shows the snapshot's value. */
    bool hostHolds (const SnapshotValue& value, int snapshot) const
    {
        return isNear (host.getParameterRecord()[(size_t) indices.of (value)], value.in (snapshot));
    }

    float valueOf (const SnapshotValue& value) { return host.getParameter (indices.of (value)); }

    /** Runs blocks on this thread until done() holds, and then one more, which tells the host
        whatever waited when it held; false when it never did. */
    template <typename Condition>
    bool processUntil (Condition&& done)
    {
        const auto held = waitUntil ([&]
        {
            host.process (512);
            return done();
        });

        host.process (512);
        return held;
    }

    void select (int snapshot) { host.setParameter (indices.snapshot, normalisedSnapshot (snapshot)); }

    Vst2Host host { KOVA_VST2_PLUGIN_FILE };
    const Indices indices { host };
    std::optional<Vst2AudioThread> audio; // stopped before the host stops processing
};

// Two threads of the host's set two parameters at once, over and over; the plug-in changes
// nothing of its own meanwhile. No set comes back.
TEST_F (Vst2HostSetsTest, TwoThreadsSettingDifferentParametersAtOnceNeverHearTheirSetsBack)
{
    audio.emplace (host);
    const ReportedSince reported (host);

    const auto setOverAndOver = [this] (int index, float low, float high)
    {
        return [this, index, low, high]
        {
            for (int i = 0; i < 5000; ++i)
                host.setParameter (index, i % 2 == 0 ? high : low);
        };
    };

    {
        const HostThread first (setOverAndOver (indices.velocity, 0.25f, 0.75f));
        const HostThread second (setOverAndOver (indices.gate, 0.3f, 0.7f));
    }

    ASSERT_TRUE (audio->waitForAWholeBlock());

    EXPECT_EQ (reported.of (indices.velocity), 0) << "SEQ Velo's sets told back";
    EXPECT_EQ (reported.of (indices.gate), 0) << "SEQ Gate's sets told back";
    EXPECT_FLOAT_EQ (valueOf (velocity), 0.25f);
    EXPECT_FLOAT_EQ (valueOf (gate), 0.3f);
}

// The host selects a snapshot and at once sets a value over one the snapshot holds (SEQ Velo),
// or sets Pitch Shift between two of its steps: the plug-in's push of the snapshot, which comes
// later, leaves the host's value, and the host never hears a value of that parameter.
TEST_F (Vst2HostSetsTest, AHostsSetRightAfterASnapshotSelectionStaysAndIsNeverToldBack)
{
    struct Case
    {
        const char* name;
        int index;
        float set, taken;
    };

    const Case cases[] {
        { "SEQ Velo", indices.velocity, 0.3f, 0.3f },
        { "Pitch Shift", indices.pitchShift, normalisedPitchShift (pitchShiftSemitones), normalisedPitchShift (pitchShiftStep) },
    };

    auto selected = olderSnapshot;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        selected = otherThan (selected);
        const ReportedSince reported (host);

        select (selected);
        host.setParameter (c.index, c.set);

        ASSERT_TRUE (processUntil ([&] { return isNear (valueOf (gate), gate.in (selected)); }))
            << "the plug-in never pushed the selected snapshot";
        ASSERT_TRUE (processUntil ([&] { return hostHolds (gate, selected); })) << "the host never heard the selected snapshot's values";

        for (int block = 0; block < 20; ++block)
            host.process (512);

        EXPECT_EQ (reported.of (c.index), 0) << "the host heard its set back; reported:" << describe (reported.all());
        EXPECT_FLOAT_EQ (host.getParameter (c.index), c.taken);
        EXPECT_FLOAT_EQ (host.getParameterRecord()[(size_t) c.index], c.set) << "the host keeps what it set";
    }
}

// The host selects a snapshot that differs from the one selected in two values: it hears those
// two, once each, and nothing of the values the snapshots share.
TEST_F (Vst2HostSetsTest, ASnapshotSwitchTellsTheHostJustTheValuesThatChanged)
{
    audio.emplace (host);
    const ReportedSince reported (host);

    select (newerSnapshot);
    ASSERT_TRUE (waitUntil ([this] { return hostHolds (velocity, newerSnapshot) && hostHolds (gate, newerSnapshot); }))
        << "the host never heard the newer snapshot's values";
    ASSERT_TRUE (audio->waitForAWholeBlock());
    ASSERT_TRUE (audio->waitForAWholeBlock());

    const std::map<int, int> expected { { indices.velocity, 1 }, { indices.gate, 1 } };
    EXPECT_EQ (reported.all(), expected) << "reported:" << describe (reported.all());
}

// With the window closed the plug-in's snapshot push reaches the host from its next block. The
// host, on one of its threads, sets a value of the snapshot it has just selected to what the
// snapshot holds while that report waits: the host never hears that value.
TEST_F (Vst2HostSetsTest, AHostsSetOfTheValueASnapshotJustPushedIsNeverToldBack)
{
    auto selected = olderSnapshot;

    for (const auto& row : equalSets)
    {
        SCOPED_TRACE (std::string (row.set->name) + " on " + nameOf (row.thread));
        selected = otherThan (selected);
        const auto index = indices.of (*row.set);
        const auto value = row.set->in (selected);
        const ReportedSince reported (host);

        select (selected);
        ASSERT_TRUE (waitUntil ([&] { return isNear (host.getParameter (index), value); })) << "the plug-in never pushed the snapshot";

        if (row.thread == SetOn::guiThread)
        {
            host.setParameter (index, value);
        }
        else
        {
            const HostThread other ([&]
            {
                host.setParameter (index, value);

                if (row.thread == SetOn::audioThread)
                    host.process (512);
            });
        }

        ASSERT_TRUE (processUntil ([&] { return hostHolds (*row.witness, selected); })) << "the host never heard the snapshot's other value";

        EXPECT_EQ (reported.of (index), 0) << "the host heard its set back";
        EXPECT_FLOAT_EQ (host.getParameter (index), value);
    }
}

/** The same with the plug-in's window open in a window of the host's: its messages run on the
    host's GUI thread (effEditIdle), where the snapshot the host selects is pushed at once, and the
    plug-in tells the host of it from its next timer tick there. An audio thread runs blocks. */
TEST (Vst2HostSetsWindowOpen, AHostsSetOfTheValueASnapshotJustPushedIsNeverToldBack)
{
    if (! isOnOwnDisplay())
    {
        runCurrentTestOnNewDisplay (120);
        return;
    }

    const auto windowManager = startWindowManagerForEditors();

    if (windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager";

    Vst2Host host (KOVA_VST2_PLUGIN_FILE);
    ASSERT_NE (host.getEffect(), nullptr) << host.getError();
    host.open (48000.0f, 512);
    host.start();

    const Indices indices (host);
    ASSERT_TRUE (indices.areAllFound());

    const auto chunk = makeTwoSnapshots (HostedStateDocument::fromBytes (host.getChunk()));
    ASSERT_FALSE (chunk.isEmpty());
    host.setChunk (HostedStateDocument::toBytes (chunk));

    HostWindow window;
    ERect* rect = nullptr;
    host.dispatch (effEditGetRect, 0, 0, &rect);
    ASSERT_EQ (host.dispatch (effEditOpen, 0, 0, window.getWindowHandle()), 1);
    const juce::ScopeGuard closeEditor { [&] { host.dispatch (effEditClose); } };

    // About 10 ms of the GUI thread at a time: its own message loop, then the plug-in's share.
    const auto driveGuiThreadUntil = [&] (auto&& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (! done() && std::chrono::steady_clock::now() < end)
        {
            runMessageLoopUntil ([] { return false; }, 10);
            host.idle();
        }

        return done();
    };

    const auto hostHolds = [&] (const SnapshotValue& value, int snapshot)
    {
        return isNear (host.getParameterRecord()[(size_t) indices.of (value)], value.in (snapshot));
    };

    ASSERT_TRUE (driveGuiThreadUntil ([&] { return hostHolds (velocity, olderSnapshot) && hostHolds (gate, olderSnapshot); }))
        << "the host never heard the restored values";

    std::optional<Vst2AudioThread> audio;
    audio.emplace (host);
    auto selected = olderSnapshot;

    for (const auto& row : equalSets)
    {
        SCOPED_TRACE (std::string (row.set->name) + " on " + nameOf (row.thread));
        selected = otherThan (selected);
        const auto index = indices.of (*row.set);
        const auto value = row.set->in (selected);
        const ReportedSince reported (host);

        host.setParameter (indices.snapshot, normalisedSnapshot (selected));
        ASSERT_TRUE (isNear (host.getParameter (index), value)) << "the selection pushed nothing on the GUI thread";

        if (row.thread == SetOn::guiThread)
        {
            host.setParameter (index, value);
        }
        else if (row.thread == SetOn::audioThread)
        {
            ASSERT_TRUE (audio->automate ({ { index, value } }));
        }
        else
        {
            const HostThread worker ([&] { host.setParameter (index, value); });
        }

        ASSERT_TRUE (driveGuiThreadUntil ([&] { return hostHolds (*row.witness, selected); })) << "the host never heard the snapshot's other value";
        ASSERT_TRUE (audio->waitForAWholeBlock());
        host.idle();

        EXPECT_EQ (reported.of (index), 0) << "the host heard its set back";
        EXPECT_FLOAT_EQ (host.getParameter (index), value);
    }

    audio.reset();
}
