#include <gtest/gtest.h>

#include "HostedFormatHost.h"
#include "HostedStateDocument.h"
#include "core/ParameterTable.h"
#include "gui/kit/ScopedWindowManager.h"
#include "support/CaseName.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A snapshot the host selects changes every value the snapshot stores, and the host hears of each:
// once the plug-in has had a few timer ticks, the host's record of every parameter is the value the
// plug-in holds. With the editor open, the host's GUI thread is the plug-in's message thread, so the
// plug-in loads the snapshot inside the host's own parameter call, where the wrappers keep reports
// from the host (JUCE's VST3 wrapper all of them, the VST 2.4 wrapper the first).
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

    std::string describe (const std::vector<std::string>& found)
    {
        std::ostringstream text;
        text << found.size() << " of " << ParameterTable::numParameters << " differ:";

        for (const auto& line : found)
            text << "\n  " << line;

        return text.str();
    }

    std::vector<ReportCase> reportCases()
    {
        return { { Format::vst2, true, "Vst2EditorOpen" },
                 { Format::vst3, true, "Vst3EditorOpen" },
                 { Format::vst2, false, "Vst2EditorClosed" },
                 { Format::vst3, false, "Vst3EditorClosed" } };
    }
}

class HostedSnapshotReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P (HostedSnapshotReportTest, TheHostHearsEveryValueOfASnapshotSelectedOnItsGuiThread)
{
    const auto& reportCase = GetParam();

    // The editor's windows need a window manager on the virtual display, started before JUCE opens it.
    const auto windowManager = reportCase.editorOpen ? startWindowManagerForEditors() : std::unique_ptr<ScopedWindowManager>();

    if (reportCase.editorOpen && windowManager == nullptr)
        GTEST_SKIP() << "needs matchbox-window-manager, a display and a process of its own (as ctest runs it)";

    auto host = FormatHost::create (reportCase.format);
    ASSERT_TRUE (host->getError().isEmpty()) << host->getError();

    const auto chunk = withSnapshotOneApart (host->save());
    ASSERT_FALSE (chunk.isEmpty()) << "the chunk holds no snapshot trees";
    host->restoreOnGuiThread (chunk);

    const auto driveGuiThread = [&] (int iterations)
    {
        for (int i = 0; i < iterations; ++i)
            host->driveGuiThread();
    };

    // The host knows the restored values before anything is selected.
    driveGuiThread (20);
    const auto before = disagreements (host->save(), host->getHostRecord());
    ASSERT_TRUE (before.empty()) << "after the restore, " << describe (before);

    if (reportCase.editorOpen)
    {
        host->showEditor();
        driveGuiThread (20);
    }

    host->selectSnapshot (chosen);

    // The plug-in may tell the host from its timer once the host's call has returned: some 50 ticks
    // of the GUI thread, then a watchdog for stragglers, not a timing.
    driveGuiThread (50);
    auto saved = host->save();
    auto found = disagreements (saved, host->getHostRecord());
    const auto end = juce::Time::getMillisecondCounter() + 5000;

    while ((! found.empty() || ! showsChosenSnapshot (saved)) && juce::Time::getMillisecondCounter() < end)
    {
        driveGuiThread (1);
        saved = host->save();
        found = disagreements (saved, host->getHostRecord());
    }

    ASSERT_TRUE (showsChosenSnapshot (saved)) << "the plug-in never loaded snapshot 1";
    EXPECT_TRUE (found.empty()) << "after snapshot 1 was selected, " << describe (found);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedSnapshotReportTest, ::testing::ValuesIn (reportCases()), caseName);
