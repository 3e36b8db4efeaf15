#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "HostedTwoSnapshots.h"
#include "Lv2Host.h"
#include "Lv2UiHost.h"
#include "PluginExpectations.h"
#include "TestOnOwnDisplay.h"
#include "XTestMouse.h"
#include "core/ParameterTable.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"
#include "support/MessageLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

// The built LV2, as a host drives it: the host selects a snapshot by a patch:Set while it goes on
// automating another parameter, several patch:Sets in every block. The plug-in's message thread
// meanwhile pushes the selected snapshot's values into the parameters and reports each one, which
// the wrapper writes to run()'s output. The host's record of every parameter (the last value it
// set, or that the plug-in reported since) ends with the plug-in's value: the wrapper keeps back
// only the echo of the value the host is setting, never a report made meanwhile on another thread.
namespace
{
    using Clock = std::chrono::steady_clock;
    using Values = std::map<juce::String, double>;

    constexpr const char* automated = "seq_midich";     // 0..15, kept by no snapshot
    constexpr const char* selection = "snapshot_snap";
    constexpr const char* shownValue = "seq_velo";      // kept by each snapshot
    constexpr int blockSize = 512;
    constexpr int setsPerBlock = 8;

    // The plug-in pushes a selection on a tick of its 10 ms hand-over timer: the automation goes
    // on across a few ticks, so that the push meets it in most rounds.
    constexpr auto automationTime = std::chrono::milliseconds (40);
    constexpr int numRounds = 20;

    const ParameterTable& table = ParameterTable::shared();

    /** The parameters' values in a state string: attributes of its root element. */
    Values readValues (const std::string& stateString)
    {
        const auto document = HostedStateDocument::read (HostedStateDocument::fromLv2String (stateString));
        Values values;

        if (document != nullptr)
            for (const auto& id : table.getIds())
                if (document->hasAttribute (id))
                    values[id] = document->getDoubleAttribute (id);

        return values;
    }

    /** The end of the parameter's range farther from value. */
    double farEnd (const juce::String& id, double value)
    {
        const auto range = table.getRange (table.indexOf (id));
        return std::abs (value - range.start) < std::abs (value - range.end) ? range.end : range.start;
    }

    /** The state with snapshot 1 (index 0) holding, for every parameter, the end of its range
        farther from its value now, and snapshot 2 selected, which holds the values now: a switch
        between them changes every value that a snapshot keeps. Empty without a state. */
    std::string withFirstSnapshotApart (const std::string& stateString)
    {
        auto document = HostedStateDocument::read (HostedStateDocument::fromLv2String (stateString));

        if (document == nullptr)
            return {};

        document->setAttribute (selection, 1);

        // Each kind of snapshot reads the properties it keeps and passes over the others.
        for (const auto* kind : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
        {
            auto* snapshots = document->getChildByName (kind);

            if (snapshots == nullptr)
                return {};

            snapshots->deleteAllChildElements();
            auto* first = snapshots->createNewChildElement ("snap1");

            for (const auto& id : table.getIds())
                if (id != automated && id != selection)
                    first->setAttribute (id, farEnd (id, document->getDoubleAttribute (id)));
        }

        return HostedStateDocument::toLv2String (HostedStateDocument::write (*document));
    }

    bool isNear (double a, double b)
    {
        return std::abs (a - b) <= 1.0e-4 * std::max (1.0, std::abs (b));
    }

    /** "id: plug-in's value, host's value" for each parameter whose record differs from the
        plug-in's value. */
    juce::StringArray disagreements (const Values& plugin, const Values& record)
    {
        juce::StringArray lines;

        for (const auto& [id, value] : plugin)
        {
            const auto recorded = record.find (id);

            if (recorded == record.end() || ! isNear (recorded->second, value))
                lines.add (id + ": the plug-in holds " + juce::String (value) + ", the host's record "
                           + (recorded == record.end() ? juce::String ("nothing") : juce::String (recorded->second)));
        }

        return lines;
    }
}

TEST (Lv2HostRecordTest, SnapshotPushDuringAutomationReachesTheHostsRecord)
{
    Lv2Host host;
    ASSERT_TRUE (host.getError().isEmpty()) << host.getError();

    const auto state = withFirstSnapshotApart (host.save());
    ASSERT_FALSE (state.empty());
    ASSERT_EQ (host.restore (state), LV2_STATE_SUCCESS);

    for (int i = 0; i < 4; ++i)
        host.run (blockSize);

    // The host's record starts with the restored values; the plug-in's reports and the host's own
    // sets change it from there.
    const auto restored = readValues (host.save());
    ASSERT_EQ (restored.size(), (size_t) KovaExpected::numParameters);

    const auto hostsRecord = [&]
    {
        auto record = restored;

        for (const auto& [id, value] : host.getHostsRecord())
            record[id] = value;

        return record;
    };

    const double shownBySnapshot[] { farEnd (shownValue, restored.at (shownValue)), restored.at (shownValue) };
    int channel = 0;

    for (int round = 0; round < numRounds; ++round)
    {
        const auto snapshot = round % 2;
        host.setParameterInNextRun (selection, (float) snapshot);

        for (const auto end = Clock::now() + automationTime; Clock::now() < end;)
        {
            for (int i = 0; i < setsPerBlock; ++i)
                host.setParameterInNextRun (automated, (float) (++channel % 16));

            host.run (blockSize);
        }

        // The automation has stopped; the host runs on while the plug-in's timer ticks, until the
        // snapshot shows and the record agrees: a watchdog, not a timing.
        Values plugin;
        juce::StringArray apart;
        const auto deadline = Clock::now() + std::chrono::seconds (5);

        do
        {
            host.run (blockSize);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            plugin = readValues (host.save());
            apart = disagreements (plugin, hostsRecord());
        }
        while ((! isNear (plugin[shownValue], shownBySnapshot[snapshot]) || ! apart.isEmpty()) && Clock::now() < deadline);

        ASSERT_TRUE (isNear (plugin[shownValue], shownBySnapshot[snapshot]))
            << "round " << round << ": snapshot " << snapshot + 1 << " never reached the parameters";
        ASSERT_TRUE (apart.isEmpty()) << "round " << round << ": the host's record of " << apart.size()
                                      << " parameters is not the plug-in's value:\n" << apart.joinIntoString ("\n", 0, 10);
    }
}

//==============================================================================
// The host selects a snapshot in one run; between that run and the next the plug-in's timer
// pushes the snapshot's SEQ Velo and reports it for the next run's output, as it does while a host
// runs in real time. The next run carries the host's own set of SEQ Velo, at its last frame as
// Ardour puts its sets: neither that run's output nor a later one tells the host SEQ Velo, the
// pushed value, nor the host's own read back from the parameter, and the plug-in keeps the set.
namespace
{
    struct SetAfterPushCase
    {
        bool setsThePushedValue; // or a value neither snapshot holds
        const char* name;
    };

    void PrintTo (const SetAfterPushCase& setCase, std::ostream* stream) { *stream << setCase.name; }

    class Lv2HostSetAfterPushTest : public ::testing::TestWithParam<SetAfterPushCase> {};

    /** Waits, running no blocks, until condition holds; false when the watchdog ends it. */
    template <typename Condition>
    bool waitUntil (Condition&& condition)
    {
        for (const auto deadline = Clock::now() + std::chrono::seconds (10); ! condition();)
        {
            if (Clock::now() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }
}

TEST_P (Lv2HostSetAfterPushTest, TheHostsSetIsNeverToldBack)
{
    Lv2Host host;
    ASSERT_TRUE (host.getError().isEmpty()) << host.getError();

    const auto chunk = TwoSnapshots::make (HostedStateDocument::fromLv2String (host.save()));
    ASSERT_FALSE (chunk.isEmpty());
    ASSERT_EQ (host.restore (HostedStateDocument::toLv2String (chunk)), LV2_STATE_SUCCESS);

    const auto plugInsVelocity = [&]
    {
        return HostedStateDocument::readNumber (HostedStateDocument::fromLv2String (host.save()), shownValue).value_or (-1.0);
    };

    std::map<int, double> held { { TwoSnapshots::first, TwoSnapshots::firstVelocity },
                                 { TwoSnapshots::chosen, TwoSnapshots::chosenVelocity } };
    std::ostringstream failures;

    for (int round = 0; round < numRounds; ++round)
    {
        const auto selected = round % 2 == 0 ? TwoSnapshots::chosen : TwoSnapshots::first;
        const auto pushed = held[selected];
        const auto set = GetParam().setsThePushedValue ? pushed : 0.1 + 0.01 * round;

        host.setParameterInNextRun (selection, (float) selected);
        host.run (blockSize);
        ASSERT_TRUE (waitUntil ([&] { return isNear (plugInsVelocity(), pushed); }))
            << "round " << round << ": the plug-in never pushed snapshot " << selected + 1 << "'s " << pushed;

        const auto reportsBefore = host.getNumReports (shownValue);
        host.setParameterInNextRun (shownValue, (float) set, Lv2Host::SetAt::lastFrame);

        for (int run = 0; run < 4; ++run)
            host.run (blockSize);

        if (const auto reports = host.getNumReports (shownValue) - reportsBefore; reports != 0)
            failures << "\n  round " << round << ": set " << set << ", then heard it " << reports << " times, last "
                     << host.getHostsRecord()[shownValue];

        ASSERT_TRUE (isNear (plugInsVelocity(), set)) << "round " << round << ": the plug-in did not keep the host's " << set;
        held[selected] = set;
    }

    EXPECT_TRUE (failures.str().empty()) << "the host heard SEQ Velo after its own set:" << failures.str();
}

INSTANTIATE_TEST_SUITE_P (Lv2, Lv2HostSetAfterPushTest,
                          ::testing::Values (SetAfterPushCase { false, "ValueOfNeitherSnapshot" },
                                             SetAfterPushCase { true, "ThePushedValue" }),
                          caseName);

//==============================================================================
// The plug-in's UI shown as an LV2 host shows it, the host's GUI thread (the test's) running the
// host's runs between the UI's idle calls. In LV2 a dial the user turns reaches the host only
// through run()'s output, like the plug-in's own changes: the host hears the dial's value, also
// right after a set of its own of that parameter.
TEST (Lv2HostRecordWindowOpen, ADialTurnedAfterTheHostsSetReachesTheHost)
{
    if (! isOnOwnDisplay())
    {
        runCurrentTestOnNewDisplay (120);
        return;
    }

    const auto windowManager = startWindowManagerForEditors();

    if (windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager";

    Lv2Host host;
    ASSERT_TRUE (host.getError().isEmpty()) << host.getError();

    constexpr float hostsSet = 0.3f;
    host.setParameterInNextRun (shownValue, hostsSet, Lv2Host::SetAt::lastFrame);
    host.run (blockSize);

    HostWindow window;
    Lv2UiHost ui (host.getInstanceHandle(), window.getWindowHandle());
    ASSERT_TRUE (ui.getError().isEmpty()) << ui.getError();

    XTestMouse mouse;
    ASSERT_TRUE (mouse.isAvailable()) << "no XTest on the display";
    const auto editor = mouse.findFirstChild ((unsigned long) window.getWindowHandle());
    ASSERT_NE (editor, 0ul) << "the UI has no window in the host's";

    const auto plugInsVelocity = [&]
    {
        return HostedStateDocument::readNumber (HostedStateDocument::fromLv2String (host.save()), shownValue).value_or (-1.0);
    };

    // About 10 ms of the GUI thread: its own message loop, the UI's idle call and a run.
    const auto driveUntil = [&] (auto&& done)
    {
        const auto deadline = Clock::now() + std::chrono::seconds (10);

        while (! done() && Clock::now() < deadline)
        {
            runMessageLoopUntil ([] { return false; }, 10);
            ui.idle();
            host.run (blockSize);
        }

        return done();
    };

    ASSERT_TRUE (driveUntil ([&] { return mouse.isViewable (editor); })) << "the UI's window never showed";

    // The Velo dial of the sequencer's control strip, in the UI's coordinates at scale 1: the
    // user presses on it and drags upwards, and lets go once the dial has turned.
    const auto dial = mouse.getScreenPosition (editor) + juce::Point<int> { 53, 182 };
    const auto reportsBefore = host.getNumReports (shownValue);
    mouse.moveTo (dial);
    mouse.press();
    mouse.moveTo (dial - juce::Point<int> { 0, 30 });
    const auto turned = driveUntil ([&] { return ! isNear (plugInsVelocity(), hostsSet); });
    mouse.release();
    ASSERT_TRUE (turned) << "the drag missed the dial";

    const auto heardTheDial = [&]
    {
        return isNear (host.getHostsRecord()[shownValue], plugInsVelocity());
    };

    EXPECT_TRUE (driveUntil (heardTheDial)) << "the host's record of SEQ Velo is " << host.getHostsRecord()[shownValue]
                                            << ", the plug-in holds " << plugInsVelocity();
    EXPECT_GT (host.getNumReports (shownValue), reportsBefore);
}
