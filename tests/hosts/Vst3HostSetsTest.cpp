#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateChunk.h"
#include "HostedStateDocument.h"
#include "Vst3Host.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"

#include "core/ParameterTable.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The host's own sets around a snapshot selection, as the VST3's hosts make them: in a process
// call's input parameter changes and through the edit controller, with the plug-in's window open
// or closed. The selection pushes the snapshot's values into the parameters, and the plug-in tells
// the host of them: with the window closed from its own message thread, so that they wait for the
// next process call's output parameter changes; with it open through performEdit on the host's GUI
// thread. A set of the host's is its own: the host never hears it back, nor an older value after
// it, and a snapshot ends holding what the host set while it was selected.
namespace
{
    constexpr int numSnapshots = 12;
    constexpr double tolerance = 1.0e-5;

    /** Two snapshots apart in a few continuous parameters (0..1, so a value is its normalised
        value), the first shown; every other value is the same in both. The snapshots as the
        user numbers them, 1..12, are the parameter's 0..11. */
    namespace Apart
    {
        constexpr int shown = 5;
        constexpr int other = 0;

        struct Value
        {
            const char* id;
            double inShown, inOther;
        };

        constexpr std::array<Value, 3> values { { { "seq_velo", 0.9, 0.5 }, { "seq_shuffle", 0.7, 0.3 }, { "seq_gate", 0.8, 0.2 } } };

        double heldIn (int snapshot, const Value& value) { return snapshot == shown ? value.inShown : value.inOther; }

        /** The chunk with its sequencer-control snapshots replaced by the two, the first shown;
            empty when the chunk holds no state. */
        juce::MemoryBlock make (const juce::MemoryBlock& chunk)
        {
            auto document = HostedStateDocument::read (chunk);
            auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;

            if (snapshots == nullptr)
                return {};

            document->setAttribute ("snapshot_snap", shown);
            snapshots->deleteAllChildElements();
            auto* inShown = snapshots->createNewChildElement ("snap" + juce::String (shown + 1));
            auto* inOther = snapshots->createNewChildElement ("snap" + juce::String (other + 1));

            for (const auto& value : values)
            {
                document->setAttribute (value.id, value.inShown);
                inShown->setAttribute (value.id, value.inShown);
                inOther->setAttribute (value.id, value.inOther);
            }

            return HostedStateDocument::write (*document);
        }
    }

    double normalisedSnapshot (int snapshot) { return (double) snapshot / (double) (numSnapshots - 1); }

    int indexOf (const char* id) { return ParameterTable::shared().indexOf (id); }

    bool isNear (std::optional<double> value, double expected)
    {
        return value.has_value() && std::abs (*value - expected) < tolerance;
    }

    /** Waits, without running blocks, until condition holds; false when the watchdog ends it. */
    template <typename Condition>
    bool waitUntil (Condition&& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    //==============================================================================
    /** Our VST3 host, the two snapshots restored, the window closed: what the plug-in tells waits
        for the process calls, which run on the test's thread only when a test runs them. */
    class Vst3HostSetsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (host.getError().empty()) << host.getError();
            snapshot = host.findParameter ("Snapshot");
            velocity = host.findParameter ("SEQ Velo");
            ASSERT_GE (snapshot, 0);
            ASSERT_GE (velocity, 0);

            const auto bytes = HostedStateDocument::fromBytes (host.getState());
            const auto chunk = Apart::make (findChunkWithin (bytes));
            ASSERT_FALSE (chunk.isEmpty());
            // The component takes it; JUCE's controller answers its own part kNotImplemented.
            host.setState (HostedStateDocument::toBytes (replaceChunkWithin (bytes, chunk)));
            ASSERT_TRUE (runBlocksUntil ([&] { return isNear (plugInsValue ("seq_velo"), Apart::values[0].inShown); }));

            host.answerValuesWith ([this] (int index, double value)
            {
                const std::lock_guard<std::mutex> hold (heardLock);
                heard.push_back ({ index, value });
            });
        }

        void TearDown() override { host.answerValuesWith (nullptr); }

        std::optional<double> plugInsValue (const char* id)
        {
            return HostedStateDocument::readNumber (findChunkWithin (HostedStateDocument::fromBytes (host.getState())), id);
        }

        template <typename Condition>
        bool runBlocksUntil (Condition&& condition)
        {
            return waitUntil ([&] { host.process (blockSize); return condition(); });
        }

        /** The values of parameter index the host has heard (performEdit, output changes) since
            it last asked. */
        std::vector<double> takeHeard (int index)
        {
            const std::lock_guard<std::mutex> hold (heardLock);
            std::vector<double> values;

            for (const auto& [heardIndex, value] : heard)
                if (heardIndex == index)
                    values.push_back (value);

            heard.clear();
            return values;
        }

        static constexpr int blockSize = 512;

        Vst3Host host { KOVA_VST3_BUNDLE, 48000.0, blockSize };
        int snapshot = -1, velocity = -1;

        std::mutex heardLock;
        std::vector<std::pair<int, double>> heard;
    };

    /** How the host sets a value: in a process call's input alone, or through the controller
        alone (a host's control, or what it hands on of the output changes it heard). */
    enum class SetPath
    {
        input,
        controller
    };

    struct SetPathCase
    {
        SetPath path;
        const char* name;
    };

    void PrintTo (const SetPathCase& setCase, std::ostream* stream) { *stream << setCase.name; }

    class Vst3HostSetAfterAPushTest : public Vst3HostSetsTest,
                                      public ::testing::WithParamInterface<SetPathCase>
    {
    };
}

// The host selects a snapshot in a process call's input; the plug-in pushes the snapshot's SEQ
// Velo and tells it, from its own message thread, for the next process call's output. Before that
// call, the host sets SEQ Velo: neither that call's output nor a later one may carry the pushed,
// older value, which a host that hands output changes on to the controller would set back into
// the plug-in, undoing its own set.
TEST_P (Vst3HostSetAfterAPushTest, NoOlderValueFollowsTheHostsSet)
{
    std::map<int, double> held { { Apart::shown, Apart::values[0].inShown }, { Apart::other, Apart::values[0].inOther } };
    std::ostringstream failures;

    for (int round = 0; round < 20; ++round)
    {
        const auto selected = round % 2 == 0 ? Apart::other : Apart::shown;
        const auto pushed = held[selected];
        const auto set = 0.1 + 0.01 * round;

        host.setParameterInNextBlock (snapshot, normalisedSnapshot (selected));
        host.process (blockSize);
        ASSERT_TRUE (waitUntil ([&] { return isNear (plugInsValue ("seq_velo"), pushed); }))
            << "round " << round << ": the plug-in never pushed snapshot " << selected << "'s " << pushed;
        takeHeard (velocity);

        if (GetParam().path == SetPath::input)
            host.setParameterInNextBlock (velocity, set);
        else
            host.setParameterOnController (velocity, set);

        ASSERT_TRUE (runBlocksUntil ([&] { return isNear (plugInsValue ("seq_velo"), set); }))
            << "round " << round << ": the host's set of " << set << " never landed";

        for (int block = 0; block < 4; ++block)
            host.process (blockSize);

        for (const auto value : takeHeard (velocity))
            if (std::abs (value - set) >= tolerance)
                failures << "\n  round " << round << ": set " << set << ", then heard " << value;

        held[selected] = set;
    }

    EXPECT_TRUE (failures.str().empty()) << "the host heard older values of SEQ Velo after its own set:" << failures.str();
}

INSTANTIATE_TEST_SUITE_P (Vst3, Vst3HostSetAfterAPushTest,
                          ::testing::Values (SetPathCase { SetPath::input, "InProcessInput" },
                                             SetPathCase { SetPath::controller, "ThroughTheController" }),
                          caseName);

//==============================================================================
namespace
{
    using Format = FormatHost::Format;

    struct FormatCase
    {
        Format format;
        bool editorOpen;
        std::string name;
    };

    void PrintTo (const FormatCase& formatCase, std::ostream* stream) { *stream << formatCase.name; }

    constexpr const char* needsOwnDisplay = "needs matchbox-window-manager, a display and a process of its own (as ctest runs it)";

    /** A format's host with the two snapshots restored, driven on the test's thread: its blocks
        and its GUI thread's work, the editor open or closed. */
    class HostedSnapshotSetsTest : public ::testing::TestWithParam<FormatCase>
    {
    protected:
        void SetUp() override
        {
            if (GetParam().editorOpen)
            {
                windowManager = startWindowManagerForEditors();

                if (windowManager == nullptr)
                    GTEST_SKIP() << needsOwnDisplay;
            }

            host = FormatHost::create (GetParam().format);
            ASSERT_TRUE (host->getError().isEmpty()) << host->getError();

            const auto chunk = Apart::make (host->save());
            ASSERT_FALSE (chunk.isEmpty());
            host->restoreOnGuiThread (chunk);

            if (GetParam().editorOpen)
                host->showEditor();

            ASSERT_TRUE (driveUntil ([&] { return isNear (plugInsValue ("seq_velo"), Apart::values[0].inShown); }));
        }

        void TearDown() override
        {
            if (host != nullptr)
                host->hideEditor();
        }

        std::optional<double> plugInsValue (const char* id) { return HostedStateDocument::readNumber (host->save(), id); }

        /** A block and a round of the GUI thread's work. */
        void drive()
        {
            host->processBlock();
            host->driveGuiThread();
        }

        template <typename Condition>
        bool driveUntil (Condition&& condition)
        {
            return waitUntil ([&] { drive(); return condition(); });
        }

        /** Drives until the host has heard every value apart in the snapshot but the one of
            parameter except (the plug-in's push has reached it), and then some 20 rounds more, in
            which a report the plug-in's timer left for later would come. */
        testing::AssertionResult hearSnapshot (int snapshot, const char* except = "")
        {
            const auto heardAll = [&]
            {
                const auto record = host->getHostRecord();

                for (const auto& value : Apart::values)
                    if (juce::String (value.id) != except
                        && std::abs (record[(size_t) indexOf (value.id)] - Apart::heldIn (snapshot, value)) >= 1.0e-4)
                        return false;

                return true;
            };

            if (! driveUntil (heardAll))
                return testing::AssertionFailure() << "the host never heard snapshot " << snapshot << "'s values";

            for (int round = 0; round < 20; ++round)
                drive();

            return testing::AssertionSuccess();
        }

        /** How many reports of each parameter the host has had (VST3). */
        std::vector<int> reportCounts() const
        {
            std::vector<int> counts;

            for (int index = 0; index < ParameterTable::numParameters; ++index)
            {
                const auto paths = host->getReportPaths (index).value_or (FormatHost::ReportPaths {});
                counts.push_back (paths.performEditsOnGuiThread + paths.performEditsOnOtherThreads + paths.outputParameterChanges);
            }

            return counts;
        }

        std::unique_ptr<ScopedWindowManager> windowManager;
        std::unique_ptr<FormatHost> host;
    };

    struct HostedSnapshotSetsCases
    {
        static std::vector<FormatCase> vst3()
        {
            return { { Format::vst3, false, "Vst3EditorClosed" }, { Format::vst3, true, "Vst3EditorOpen" } };
        }
    };

    class HostedSetAfterSelectionTest : public HostedSnapshotSetsTest {};
    class HostedEqualSetAfterSelectionTest : public HostedSnapshotSetsTest {};
    class HostedSnapshotSwitchReportTest : public HostedSnapshotSetsTest {};
}

// The host selects a snapshot and at once sets SEQ Velo to a value the snapshot does not hold: the
// push that follows leaves SEQ Velo alone, the host never hears it, and the plug-in keeps the
// host's value.
TEST_P (HostedSetAfterSelectionTest, TheHostsSetRightAfterASelectionStaysAndIsNeverTold)
{
    const auto velocity = indexOf ("seq_velo");
    constexpr float set = 0.15f;
    const auto countsBefore = reportCounts();

    host->selectSnapshot (Apart::other);
    host->setParameter (velocity, set);
    ASSERT_TRUE (hearSnapshot (Apart::other, "seq_velo"));

    EXPECT_NEAR (plugInsValue ("seq_velo").value_or (-1.0), set, tolerance) << "the plug-in did not keep the host's set";
    EXPECT_NEAR (host->getHostRecord()[(size_t) velocity], set, tolerance) << "the host heard another SEQ Velo after its set";

    if (GetParam().format == Format::vst3)
    {
        EXPECT_EQ (reportCounts()[(size_t) velocity], countsBefore[(size_t) velocity]) << "the host heard its own SEQ Velo back";
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSetAfterSelectionTest,
                          ::testing::Values (FormatCase { Format::vst3, false, "Vst3EditorClosed" },
                                             FormatCase { Format::vst3, true, "Vst3EditorOpen" },
                                             FormatCase { Format::lv2, false, "Lv2" }),
                          caseName);

// The host selects a snapshot and at once sets SEQ Velo to the value the snapshot holds, before the
// plug-in has told it of that value: a set of the host's like any other, which the host never
// hears back.
TEST_P (HostedEqualSetAfterSelectionTest, TheHostsSetOfTheSnapshotsOwnValueIsNeverTold)
{
    const auto velocity = indexOf ("seq_velo");
    const auto countsBefore = reportCounts();

    host->selectSnapshot (Apart::other);
    host->setParameter (velocity, (float) Apart::values[0].inOther);
    ASSERT_TRUE (hearSnapshot (Apart::other, "seq_velo"));

    EXPECT_NEAR (plugInsValue ("seq_velo").value_or (-1.0), Apart::values[0].inOther, tolerance);
    EXPECT_EQ (reportCounts()[(size_t) velocity], countsBefore[(size_t) velocity]) << "the host heard its own SEQ Velo back";
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostedEqualSetAfterSelectionTest, ::testing::ValuesIn (HostedSnapshotSetsCases::vst3()), caseName);

// A switch between two snapshots apart in a few values tells the host of those values alone: the
// others are left as they were, which is no change, and the Snapshot parameter is the host's own.
TEST_P (HostedSnapshotSwitchReportTest, ASwitchReportsOnlyTheValuesThatDiffer)
{
    for (const auto selected : { Apart::other, Apart::shown })
    {
        const auto countsBefore = reportCounts();
        host->selectSnapshot (selected);
        ASSERT_TRUE (hearSnapshot (selected));

        const auto counts = reportCounts();
        std::ostringstream otherwise;

        for (int index = 0; index < ParameterTable::numParameters; ++index)
        {
            const auto id = ParameterTable::shared().getId (index);
            const auto isApart = std::any_of (Apart::values.begin(), Apart::values.end(), [&] (const auto& value) { return id == value.id; });
            const auto reports = counts[(size_t) index] - countsBefore[(size_t) index];

            if (isApart ? reports != 1 : reports != 0)
                otherwise << "\n  " << id << ": " << reports << " reports";
        }

        EXPECT_TRUE (otherwise.str().empty()) << "selecting snapshot " << selected << ", the host heard otherwise than once for each value apart:"
                                              << otherwise.str();
    }
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostedSnapshotSwitchReportTest, ::testing::ValuesIn (HostedSnapshotSetsCases::vst3()), caseName);
