#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "core/ParameterTable.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A snapshot the host selects changes every value the snapshot stores, and the host hears of each
// on a thread of its own: once the plug-in has had a few timer ticks, the host's record of every
// parameter is the value the plug-in holds. The host runs blocks on its audio thread all the time,
// as every host does. With the editor closed the plug-in's messages run on a thread of JUCE's own
// that no host knows, so what it reports there reaches the host from the next block (VST 2.4
// audioMasterAutomate at the start of processReplacing, VST3 the block's output parameter
// changes). With the editor open the host's GUI thread is the plug-in's message thread: the
// plug-in loads the snapshot inside the host's own parameter call, where the wrappers keep reports
// from the host (JUCE's VST3 wrapper all of them, the VST 2.4 wrapper the first), and reports them
// from its timer there (VST3 performEdit).
//
// A value the host sets itself is never told back: after such a push, the host's own sets of a
// continuous and of a stepped parameter (between its steps) reach no report at all.
namespace
{
    using Format = FormatHost::Format;

    struct ReportCase
    {
        Format format;
        bool editorOpen;
        std::string name;
    };

    void PrintTo (const ReportCase& reportCase, std::ostream* stream) { *stream << reportCase.name; }

    constexpr int shown = 0;
    constexpr int chosen = 1;
    constexpr double tolerance = 1.0e-4;

    /** The value, normalised, that the chunk's snapshot 1 stores for a parameter: far from its
        default, so that it changes whatever a snapshot holds. */
    float chosenValue (int index)
    {
        const auto& table = ParameterTable::shared();
        const auto range = table.getRange (index);
        const auto target = range.convertTo0to1 (table.getDefault (index)) < 0.5f ? 0.8f : 0.2f;
        return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (target)));
    }

    /** The chunk with snapshot 0 selected and shown, and snapshot 1 storing chosenValue for each of
        the snapshot's parameters: each snapshot tree's child gets every parameter's id, of which
        the plug-in reads those the tree holds. Empty when the chunk holds no snapshot trees. */
    juce::MemoryBlock withSnapshotOneApart (const juce::MemoryBlock& chunk)
    {
        auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return {};

        document->setAttribute ("snapshot_snap", shown);
        const auto& table = ParameterTable::shared();

        for (const auto* treeName : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
        {
            auto* snapshots = document->getChildByName (treeName);

            if (snapshots == nullptr)
                return {};

            snapshots->deleteAllChildElements();
            auto* snapshot = snapshots->createNewChildElement ("snap" + juce::String (chosen + 1));

            for (int index = 0; index < ParameterTable::numParameters; ++index)
                if (table.getId (index) != "snapshot_snap")
                    snapshot->setAttribute (table.getId (index), table.getRange (index).convertFrom0to1 (chosenValue (index)));
        }

        return HostedStateDocument::write (*document);
    }

    /** A parameter's value in the chunk, normalised as the host sees it, or -1 when it holds none. */
    float savedValue (const juce::XmlElement& document, int index)
    {
        const auto& table = ParameterTable::shared();

        if (! document.hasAttribute (table.getId (index)))
            return -1.0f;

        return table.getRange (index).convertTo0to1 ((float) document.getDoubleAttribute (table.getId (index)));
    }

    /** Whether the chunk shows snapshot 1 selected and its values: one of each snapshot tree's. */
    bool showsChosenSnapshot (const juce::MemoryBlock& chunk)
    {
        const auto document = HostedStateDocument::read (chunk);

        if (document == nullptr || document->getIntAttribute ("snapshot_snap", -1) != chosen)
            return false;

        for (const auto* id : { "seq_dir", "hexa_pitch1" })
        {
            const auto index = ParameterTable::shared().indexOf (id);

            if (std::abs (savedValue (*document, index) - chosenValue (index)) >= tolerance)
                return false;
        }

        return true;
    }

    /** Each parameter whose host record differs from the value the chunk holds, by name, with both. */
    std::vector<std::string> disagreements (const juce::MemoryBlock& chunk, const std::vector<float>& record)
    {
        const auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return { "the chunk holds no state" };

        if (record.size() < (size_t) ParameterTable::numParameters)
            return { "the host has a record of " + std::to_string (record.size()) + " parameters" };

        std::vector<std::string> found;

        for (int index = 0; index < ParameterTable::numParameters; ++index)
        {
            const auto plugin = savedValue (*document, index);
            const auto host = record[(size_t) index];

            if (std::abs (plugin - host) >= tolerance)
            {
                std::ostringstream line;
                line << ParameterTable::shared().getName (index) << ": host " << host << ", plug-in ";

                if (plugin < 0.0f)
                    line << "(not in the chunk)";
                else
                    line << plugin;

                found.push_back (line.str());
            }
        }

        return found;
    }

    std::string linesOf (const std::vector<std::string>& lines)
    {
        std::ostringstream text;

        for (const auto& line : lines)
            text << "\n  " << line;

        return text.str();
    }

    std::string describe (const std::vector<std::string>& found)
    {
        return std::to_string (found.size()) + " of " + std::to_string (ParameterTable::numParameters) + " differ:" + linesOf (found);
    }

    void driveGuiThread (FormatHost& host, int iterations)
    {
        for (int i = 0; i < iterations; ++i)
            host.driveGuiThread();
    }

    /** Restores the chunk with snapshot 1 apart on the host's GUI thread, as snapshot 0 shows it,
        and shows the editor where asked. Fails unless the host then knows the restored values. */
    testing::AssertionResult restoreSnapshotOneApart (FormatHost& host, bool editorOpen)
    {
        const auto chunk = withSnapshotOneApart (host.save());

        if (chunk.isEmpty())
            return testing::AssertionFailure() << "the chunk holds no snapshot trees";

        host.restoreOnGuiThread (chunk);
        driveGuiThread (host, 20);

        if (const auto found = disagreements (host.save(), host.getHostRecord()); ! found.empty())
            return testing::AssertionFailure() << "after the restore, " << describe (found);

        if (editorOpen)
        {
            host.showEditor();
            driveGuiThread (host, 20);
        }

        return testing::AssertionSuccess();
    }

    /** Selects snapshot 1 on the host's GUI thread, and runs that thread until the host's record
        holds every value the plug-in then holds: the plug-in may tell the host from its timer once
        the host's call has returned, so some 50 rounds, then a watchdog for stragglers, not a
        timing. */
    testing::AssertionResult selectSnapshotOneAndHearIt (FormatHost& host)
    {
        host.selectSnapshot (chosen);
        driveGuiThread (host, 50);
        auto saved = host.save();
        auto found = disagreements (saved, host.getHostRecord());
        const auto end = juce::Time::getMillisecondCounter() + 5000;

        while ((! found.empty() || ! showsChosenSnapshot (saved)) && juce::Time::getMillisecondCounter() < end)
        {
            driveGuiThread (host, 1);
            saved = host.save();
            found = disagreements (saved, host.getHostRecord());
        }

        if (! showsChosenSnapshot (saved))
            return testing::AssertionFailure() << "the plug-in never loaded snapshot 1";

        if (! found.empty())
            return testing::AssertionFailure() << "after snapshot 1 was selected, " << describe (found);

        return testing::AssertionSuccess();
    }

    using ReportPaths = FormatHost::ReportPaths;

    /** How the host has heard each parameter so far; empty for a format with one way only. */
    std::vector<ReportPaths> reportPathsOf (const FormatHost& host)
    {
        std::vector<ReportPaths> paths;

        for (int index = 0; index < ParameterTable::numParameters; ++index)
            if (const auto heard = host.getReportPaths (index))
                paths.push_back (*heard);

        return paths;
    }

    std::string describe (const ReportPaths& paths)
    {
        std::ostringstream text;
        text << paths.performEditsOnGuiThread << " performEdit on the GUI thread, " << paths.performEditsOnOtherThreads
             << " on other threads, " << paths.outputParameterChanges << " output parameter changes";
        return text.str();
    }

    ReportPaths since (const ReportPaths& before, const ReportPaths& after)
    {
        return { after.performEditsOnGuiThread - before.performEditsOnGuiThread,
                 after.performEditsOnOtherThreads - before.performEditsOnOtherThreads,
                 after.outputParameterChanges - before.outputParameterChanges };
    }

    /** Each parameter that the host heard otherwise than it should have between the two counts,
        by name: with the editor closed only through output parameter changes, with it open only
        through performEdit on its GUI thread; and at least once where its record changed, but
        for the Snapshot parameter, which the host set itself. */
    std::vector<std::string> heardOtherwise (const std::vector<ReportPaths>& before, const std::vector<ReportPaths>& after,
                                             const std::vector<float>& recordBefore, const std::vector<float>& recordAfter,
                                             bool editorOpen)
    {
        std::vector<std::string> found;

        for (size_t index = 0; index < before.size() && index < after.size(); ++index)
        {
            const auto heard = since (before[index], after[index]);
            const auto changed = ParameterTable::shared().getId ((int) index) != "snapshot_snap"
                              && std::abs (recordAfter[index] - recordBefore[index]) >= tolerance;
            const auto expected = editorOpen ? heard.performEditsOnGuiThread : heard.outputParameterChanges;
            const auto others = heard.performEditsOnGuiThread + heard.performEditsOnOtherThreads + heard.outputParameterChanges - expected;

            if (others > 0 || (changed && expected == 0))
                found.push_back (ParameterTable::shared().getName ((int) index).toStdString() + ": " + describe (heard));
        }

        return found;
    }

    std::vector<ReportCase> reportCases()
    {
        return { { Format::vst2, true, "Vst2EditorOpen" },
                 { Format::vst3, true, "Vst3EditorOpen" },
                 { Format::vst2, false, "Vst2EditorClosed" },
                 { Format::vst3, false, "Vst3EditorClosed" } };
    }

    /** The editor's windows need a window manager on the virtual display, started before JUCE
        opens it; none when the editor stays closed. */
    std::unique_ptr<ScopedWindowManager> windowManagerFor (bool editorOpen)
    {
        return editorOpen ? startWindowManagerForEditors() : std::unique_ptr<ScopedWindowManager>();
    }

    constexpr const char* needsOwnDisplay = "needs matchbox-window-manager, a display and a process of its own (as ctest runs it)";
}

class HostedSnapshotReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P (HostedSnapshotReportTest, TheHostHearsEveryValueOfASnapshotSelectedOnItsGuiThread)
{
    const auto& reportCase = GetParam();
    const auto windowManager = windowManagerFor (reportCase.editorOpen);

    if (reportCase.editorOpen && windowManager == nullptr)
        GTEST_SKIP() << needsOwnDisplay;

    auto host = FormatHost::create (reportCase.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();
    const HostAudioThread audioThread (*host);

    ASSERT_TRUE (restoreSnapshotOneApart (*host, reportCase.editorOpen));
    const auto pathsBefore = reportPathsOf (*host);
    const auto recordBefore = host->getHostRecord();

    ASSERT_TRUE (selectSnapshotOneAndHearIt (*host));
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0) << "reports reached the host on a thread that never called the plug-in";

    const auto otherwise = heardOtherwise (pathsBefore, reportPathsOf (*host), recordBefore, host->getHostRecord(), reportCase.editorOpen);
    EXPECT_TRUE (otherwise.empty()) << "heard otherwise than "
                                    << (reportCase.editorOpen ? "through performEdit on the GUI thread" : "through output parameter changes")
                                    << ": " << linesOf (otherwise);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSnapshotReportTest, ::testing::ValuesIn (reportCases()), caseName);

//==============================================================================
namespace
{
    struct OwnSetCase
    {
        bool editorOpen;
        std::string name;
    };

    void PrintTo (const OwnSetCase& ownSetCase, std::ostream* stream) { *stream << ownSetCase.name; }
}

class HostedOwnSetTest : public ::testing::TestWithParam<OwnSetCase> {};

TEST_P (HostedOwnSetTest, TheVst3HostsOwnSetIsNeverToldBack)
{
    const auto editorOpen = GetParam().editorOpen;
    const auto windowManager = windowManagerFor (editorOpen);

    if (editorOpen && windowManager == nullptr)
        GTEST_SKIP() << needsOwnDisplay;

    auto host = FormatHost::create (Format::vst3);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();
    const HostAudioThread audioThread (*host);

    ASSERT_TRUE (restoreSnapshotOneApart (*host, editorOpen));
    ASSERT_TRUE (selectSnapshotOneAndHearIt (*host));

    // A continuous parameter, and a stepped one between its steps (-24..24 semitones: 3.4, which
    // the plug-in takes as 3).
    const auto& table = ParameterTable::shared();
    const auto velocity = table.indexOf ("seq_velo");
    const auto pitchShift = table.indexOf ("seq_pshift");
    constexpr float setVelocity = 0.3f;
    constexpr float setPitchShift = (3.4f + 24.0f) / 48.0f;
    const auto pathsBefore = reportPathsOf (*host);
    ASSERT_FALSE (pathsBefore.empty());

    host->setParameter (velocity, setVelocity);
    host->setParameter (pitchShift, setPitchShift);

    // Longer than the 100 ms after which the plug-in once told a host's set back.
    for (const auto end = juce::Time::getMillisecondCounter() + 300; juce::Time::getMillisecondCounter() < end;)
        host->driveGuiThread();

    const auto pathsAfter = reportPathsOf (*host);

    for (const auto index : { velocity, pitchShift })
    {
        const auto heard = since (pathsBefore[(size_t) index], pathsAfter[(size_t) index]);
        EXPECT_EQ (heard.performEditsOnGuiThread + heard.performEditsOnOtherThreads + heard.outputParameterChanges, 0)
            << table.getName (index) << " was told back to the host: " << describe (heard);
    }

    const auto saved = host->save();
    EXPECT_NEAR (HostedStateDocument::readNumber (saved, "seq_velo").value_or (-1.0), setVelocity, tolerance);
    EXPECT_NEAR (HostedStateDocument::readNumber (saved, "seq_pshift").value_or (-100.0), 3.0, tolerance);

    const auto record = host->getHostRecord();
    EXPECT_NEAR (record[(size_t) velocity], setVelocity, tolerance);
    EXPECT_NEAR (record[(size_t) pitchShift], setPitchShift, tolerance);
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostedOwnSetTest,
                          ::testing::Values (OwnSetCase { false, "EditorClosed" }, OwnSetCase { true, "EditorOpen" }), caseName);
