#include <gtest/gtest.h>

#include "HostedStateDocument.h"
#include "Lv2Host.h"
#include "PluginExpectations.h"
#include "core/ParameterTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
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
