#include <gtest/gtest.h>

#include "HostedStateDocument.h"
#include "Vst2AudioThread.h"
#include "Vst2Host.h"
#include "support/CaseName.h"
#include "support/HostReportRace.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

// The built VST 2.4, as a host drives it with its audio thread running blocks: after a restore
// from the host's GUI thread, or a snapshot selected there and pushed by the plug-in's message
// thread, the plug-in tells the host of the values it set (audioMasterAutomate): the restore within
// the host's call, what JUCE's own message thread reports from the host's next block. Meanwhile the
// host sets the same parameter by setParameter: on another thread of its own just as the value is
// reported, or from inside its answer to the report. Its value is the one that counts, round after
// round: the parameter holds it and the selected snapshot stores it (the saved chunk shows both).
// The host's record ends with what it heard or set last: its own value, or the plug-in's where
// that report crossed the set. The plug-in never tells the host its own value back, nor reports on
// a thread the host does not know.
namespace
{
    using Set = HostReportRace::Set;

    enum class Change { restore, snapshotPush };

    struct RaceCase
    {
        Change change;
        Set set;
        int rounds;
        const char* name;
    };

    void PrintTo (const RaceCase& raceCase, std::ostream* stream) { *stream << raceCase.name; }

    constexpr const char* target = "seq_velo"; // 0 to 1: its value is its normalised value
    constexpr const char* releasing = "seq_size";
    constexpr int numSnapshots = 12;

    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    /** The target's value in the chunk, and the value the selected snapshot stores for it. */
    struct Saved
    {
        std::optional<double> parameter, snapshot;
    };

    Saved read (const juce::MemoryBlock& chunk)
    {
        const auto document = HostedStateDocument::read (chunk);

        if (document == nullptr || ! document->hasAttribute (target))
            return {};

        Saved saved;
        saved.parameter = document->getDoubleAttribute (target);

        const auto selected = document->getIntAttribute ("snapshot_snap");

        if (const auto* snapshots = document->getChildByName ("SeqCtrl_Snapshot"))
            if (const auto* snapshot = snapshots->getChildByName ("snap" + juce::String (selected + 1)))
                if (snapshot->hasAttribute (target))
                    saved.snapshot = snapshot->getDoubleAttribute (target);

        return saved;
    }

    /** The chunk with the value that snapshot stores for id set, and shown when it is the
        selected one. */
    juce::MemoryBlock withValue (const juce::MemoryBlock& chunk, const char* id, int snapshot, float value)
    {
        auto document = HostedStateDocument::read (chunk);
        auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;

        if (snapshots == nullptr)
            return {};

        if (document->getIntAttribute ("snapshot_snap") == snapshot)
            document->setAttribute (id, value);

        const auto name = "snap" + juce::String (snapshot + 1);
        auto* stored = snapshots->getChildByName (name);
        (stored != nullptr ? stored : snapshots->createNewChildElement (name))->setAttribute (id, value);
        return HostedStateDocument::write (*document);
    }

    /** The chunk with the target and the parameter told before it, whose report lets the host's
        other thread go, set for snapshot: each round's change changes both (a value left as it
        was is not told). */
    juce::MemoryBlock withValues (const juce::MemoryBlock& chunk, int snapshot, float targetValue, float releasingValue)
    {
        const auto withTarget = withValue (chunk, target, snapshot, targetValue);
        return withTarget.isEmpty() ? withTarget : withValue (withTarget, releasing, snapshot, releasingValue);
    }

    bool isNear (std::optional<double> value, double expected)
    {
        return value.has_value() && std::abs (*value - expected) < 1.0e-6;
    }

}

class HostedReportRaceTest : public ::testing::TestWithParam<RaceCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.getEffect(), nullptr) << host.getError();
        host.open (48000.0f, 512);
        host.start();
        targetIndex = host.findParameter ("SEQ Velo");
        snapshotIndex = host.findParameter ("Snapshot");
        ASSERT_GE (targetIndex, 0);
        ASSERT_GE (snapshotIndex, 0);
    }

    void TearDown() override
    {
        audio.reset();

        if (host.getEffect() != nullptr)
            host.stop();
    }

    /** The host's set and the plug-in's report each wait up to so many spins: the moments at
        which the set meets the report of its parameter, round after round. */
    static constexpr int longestPause = 300;

    /** How long the host watches, once the rounds are over, for a value of its own told back:
        longer than the plug-in ever waited to tell a host's set back. */
    static constexpr int watchMs = 300;

    // Made by the test, and gone only after the host has closed the plug-in: a report may still be
    // under way when the last round ends.
    std::optional<HostReportRace> race;
    Vst2Host host { KOVA_VST2_PLUGIN_FILE };
    std::optional<Vst2AudioThread> audio; // stopped before the host stops processing
    int targetIndex = -1, snapshotIndex = -1;
};

TEST_P (HostedReportRaceTest, TheHostsSetDuringAReportReachesTheParameterAndTheSnapshotAndIsNeverToldBack)
{
    const auto& raceCase = GetParam();
    const std::array<float, 2> changeValues { 0.2f, 0.3f };
    const std::array<float, 3> hostValues { 0.6f, 0.7f, 0.8f };

    // What each round's change sets the target to: a restore the state's value; a push the value
    // the snapshot stores, which is the host's since the round that last selected it.
    auto changeOf = changeValues;

    // Two states for the restores in turn; for the pushes, snapshots 1 and 2 storing the two.
    const auto saved = HostedStateDocument::fromBytes (host.getChunk());
    const std::array<float, 2> releasingValues { 10.0f, 11.0f };
    const juce::MemoryBlock chunks[] { withValues (saved, 0, changeValues[0], releasingValues[0]),
                                       withValues (saved, 0, changeValues[1], releasingValues[1]) };
    ASSERT_FALSE (chunks[0].isEmpty());
    host.setChunk (HostedStateDocument::toBytes (withValues (chunks[0], 1, changeValues[1], releasingValues[1])));

    const auto releasingIndex = host.findParameter ("SEQ Size");
    ASSERT_GE (releasingIndex, 0);
    race.emplace (targetIndex, releasingIndex, raceCase.set, [this] (float value) { host.setParameter (targetIndex, value); }, longestPause);
    host.answerAutomationWith ([this] (int index, float value) { race->answer (index, value); });
    audio.emplace (host, std::chrono::milliseconds (2));

    int disagreements = 0, crossings = 0, firstToldBack = -1;

    for (int round = 0; round < raceCase.rounds && disagreements < 3; ++round)
    {
        // Snapshot 2 first: a selection of the one already selected changes nothing. The host's
        // GUI thread restores and selects.
        const auto i = (size_t) ((round + 1) % 2);
        const auto hostValue = hostValues[(size_t) (round % 3)];
        race->arm (hostValue);

        if (raceCase.change == Change::restore)
            host.setChunk (HostedStateDocument::toBytes (chunks[i]));
        else
            host.setParameter (snapshotIndex, normalisedSnapshot ((int) i));

        ASSERT_TRUE (race->waitForTheSet()) << "round " << round << ": the host's set was never made";

        // The report may still be under way: a watchdog, not a timing.
        Saved now;
        const auto landed = [&]
        {
            now = read (HostedStateDocument::fromBytes (host.getChunk()));
            return isNear (now.parameter, hostValue) && isNear (now.snapshot, hostValue);
        };

        const auto end = juce::Time::getMillisecondCounter() + 10000;

        while (! landed() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        // The host heard the plug-in's value last only where its report crossed the set; a set
        // made inside the answer comes after the report it answers.
        const auto record = race->getRecord();
        const auto crossed = raceCase.set == Set::onAnotherThread && record == changeOf[i];
        crossings += crossed ? 1 : 0;

        if (firstToldBack < 0 && race->getReportsOfHostsValues() > 0)
            firstToldBack = round;

        if (! landed() || (record != hostValue && ! crossed))
        {
            ++disagreements;
            ADD_FAILURE() << "round " << round << ": the host set " << hostValue << " over the plug-in's " << changeOf[i]
                          << "; the chunk holds " << now.parameter.value_or (-1.0) << ", the snapshot " << now.snapshot.value_or (-1.0)
                          << ", the host's record " << record;
        }

        if (raceCase.change == Change::snapshotPush)
            changeOf[i] = hostValue;
    }

    // Blocks go on: whatever the plug-in still had to tell would reach the host now.
    const auto recordAtRest = race->getRecord();
    std::this_thread::sleep_for (std::chrono::milliseconds (watchMs));

    EXPECT_EQ (race->getReportsOfHostsValues(), 0) << "the plug-in told the host its own values back, first in round " << firstToldBack;
    EXPECT_EQ (race->getRecord(), recordAtRest) << "the host heard of the parameter once its set was behind it";
    EXPECT_EQ (host.getReportsOnUnknownThreads(), 0) << "reports came on a thread the host does not know";
    RecordProperty ("crossings", crossings);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedReportRaceTest,
                          ::testing::Values (RaceCase { Change::restore, Set::onAnotherThread, 1000, "RestoreWithAutomation" },
                                             RaceCase { Change::restore, Set::inTheAnswer, 200, "RestoreWithSetInAnswer" },
                                             RaceCase { Change::snapshotPush, Set::onAnotherThread, 1000, "SnapshotPushWithAutomation" },
                                             RaceCase { Change::snapshotPush, Set::inTheAnswer, 100, "SnapshotPushWithSetInAnswer" }),
                          caseName);
