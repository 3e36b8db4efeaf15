#include <gtest/gtest.h>

#include "HostThread.h"
#include "HostedOlderAndNewer.h"
#include "HostedStateDocument.h"
#include "Vst2AudioThread.h"
#include "Vst2Host.h"
#include "core/ParameterTable.h"
#include "support/CaseName.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The built VST 2.4 while a host's threads meet in it: two of its threads setting one parameter,
// a set within a restore or after its report, a save while a selected snapshot's values are still
// on their way, a restore while the host's automation keeps changing a value the plug-in is
// telling it of, a host whose answer to a report waits for a lock of its own. Once the calls have
// returned, a per-snapshot parameter's value agrees in two places: the parameter (the saved
// chunk's root attribute) and the selected snapshot's stored value (the chunk's snapshot trees).
// Every set of the host's lands there, at once, whatever came before it, and the plug-in never
// tells the host its own set back: it reports only changes of its own (a restore within the
// restore's call, a pushed snapshot from the host's next block), so the host's record shows what
// it heard last, its own set or the plug-in's later report.
namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr const char* direction = "seq_dir"; // 0..5 in steps
    constexpr int directionIndex = 5;
    constexpr float directionSteps = 5.0f;
    constexpr int numSnapshots = 12;
    constexpr double tolerance = 1.0e-5;

    float normalisedDirection (int value) { return (float) value / directionSteps; }
    float normalisedSnapshot (int snapshot) { return (float) snapshot / (float) (numSnapshots - 1); }

    /** A bound on every wait: a test fails instead of hanging. */
    constexpr auto watchdog = std::chrono::seconds (10);
    constexpr int watchdogMilliseconds = (int) std::chrono::milliseconds (watchdog).count();

    /** How long a test watches for a report that must never come (a host's own set told back):
        far longer than any report of the plug-in's own takes to reach a host that runs its
        blocks (a tick of its 10 ms timer and the next block), and than the ten quiet ticks after
        which a plug-in might tell a set back. */
    constexpr auto reportWatch = std::chrono::milliseconds (300);

    /** 512 samples at 48 kHz: the time between two of the host's blocks. */
    constexpr auto blockTime = std::chrono::microseconds (10667);

    bool isNear (float value, float expected) { return std::abs (value - expected) < tolerance; }

    template <typename Condition>
    bool spinUntil (Condition&& done)
    {
        const auto end = Clock::now() + watchdog;

        while (! done())
            if (Clock::now() > end)
                return false;

        return true;
    }

    /** Waits, a millisecond at a time, until done() holds or maxMilliseconds have passed; returns
        done(). The plug-in's message thread ticks meanwhile. */
    template <typename Condition>
    bool sleepUntil (Condition&& done, int maxMilliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds (maxMilliseconds);

        for (;;)
        {
            if (done())
                return true;

            if (Clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    /** Threads that arrive here go on together, once the last has arrived. */
    class StartLine
    {
    public:
        explicit StartLine (int numThreads) : waiting (numThreads) {}

        void arriveAndWait()
        {
            --waiting;
            spinUntil ([this] { return waiting.load() <= 0; });
        }

    private:
        std::atomic<int> waiting;
    };

    /** The host's record of one parameter: the last normalised value the plug-in told it of
        (audioMasterAutomate), or that it set itself, recorded as it sets it (a host's automation
        lane holds the value before the plug-in hears of it). */
    class HostRecord
    {
    public:
        void record (float normalised)
        {
            const std::lock_guard<std::mutex> hold (lock);
            value = normalised;
        }

        float get() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return value;
        }

    private:
        mutable std::mutex lock;
        float value = -1.0f;
    };

    /** The host's record of the direction, whether the plug-in has told it the value it awaits,
        and how often the plug-in has told it each value; shared with the host's answer, which
        the plug-in may still call once a test has ended. */
    struct DirectionLane
    {
        HostRecord record;
        std::atomic<float> awaitedReport { -1.0f };
        std::atomic<bool> reported { false };
        std::array<std::atomic<int>, (size_t) directionSteps + 1> reportsOfValue {};

        void await (float normalised)
        {
            reported = false;
            awaitedReport = normalised;
        }

        int reportsOf (std::initializer_list<int> values) const
        {
            int reports = 0;

            for (const auto value : values)
                reports += reportsOfValue[(size_t) value].load();

            return reports;
        }
    };

    /** The selected snapshot's child in one of the state's snapshot trees, or nullptr. */
    const juce::XmlElement* selectedSnapshot (const juce::XmlElement& document, const char* treeName)
    {
        const auto* tree = document.getChildByName (treeName);
        const auto selected = document.getIntAttribute ("snapshot_snap");
        return tree != nullptr ? tree->getChildByName ("snap" + juce::String (selected + 1)) : nullptr;
    }

    /** The direction as the parameter holds it (the host reads it with getParameter) and as the
        selected snapshot stores it (in the saved state, whose own attribute is saved from that
        snapshot, which is what plays). */
    struct Direction
    {
        std::optional<double> parameter, snapshot;

        bool agrees() const { return parameter.has_value() && snapshot.has_value() && std::abs (*parameter - *snapshot) < tolerance; }

        std::string describe() const
        {
            const auto text = [] (std::optional<double> v) { return v.has_value() ? juce::String (*v).toStdString() : std::string ("none"); };
            return "the parameter " + text (parameter) + ", the selected snapshot " + text (snapshot);
        }
    };

    Direction readDirection (Vst2Host& host, const juce::MemoryBlock& chunk)
    {
        const auto document = HostedStateDocument::read (chunk);
        Direction saved;
        saved.parameter = host.getParameter (directionIndex) * directionSteps;

        if (document == nullptr)
            return saved;

        if (const auto* snapshot = selectedSnapshot (*document, "SeqCtrl_Snapshot"); snapshot != nullptr && snapshot->hasAttribute (direction))
            saved.snapshot = snapshot->getDoubleAttribute (direction);

        return saved;
    }

    /** Each value of the selected snapshot's sequencer-control and Hexa trees that the parameter
        of its name does not hold as the host reads it (getParameter), as "id parameter/snapshot",
        normalised; for a state whose snapshots all differ from the defaults, and so are all saved. */
    std::vector<std::string> valuesApart (Vst2Host& host, const juce::MemoryBlock& chunk)
    {
        const auto& table = ParameterTable::shared();
        const auto document = HostedStateDocument::read (chunk);

        if (document == nullptr)
            return { "no state" };

        std::vector<std::string> apart;

        for (const auto* treeName : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
        {
            const auto* snapshot = selectedSnapshot (*document, treeName);

            if (snapshot == nullptr)
            {
                apart.push_back (std::string ("no selected snapshot in ") + treeName);
                continue;
            }

            for (int i = 0; i < snapshot->getNumAttributes(); ++i)
            {
                const auto& name = snapshot->getAttributeName (i);
                const auto index = table.indexOf (name);

                if (index < 0)
                    continue; // a flag of the snapshot's own, no parameter

                const auto parameter = (double) host.getParameter (index);
                const auto stored = (double) table.getRange (index).convertTo0to1 ((float) snapshot->getAttributeValue (i).getDoubleValue());

                if (std::abs (parameter - stored) > tolerance)
                    apart.push_back ((name + " " + juce::String (parameter) + "/" + juce::String (stored)).toStdString());
            }
        }

        return apart;
    }

    std::string joined (const std::vector<std::string>& texts)
    {
        std::string all;

        for (const auto& text : texts)
            all += (all.empty() ? "" : ", ") + text;

        return all;
    }

    /** The chunk with the direction's value set in the parameter and in the selected snapshot. */
    juce::MemoryBlock withDirection (const juce::MemoryBlock& chunk, int value)
    {
        auto document = HostedStateDocument::read (chunk);
        auto* snapshots = document != nullptr ? document->getChildByName ("SeqCtrl_Snapshot") : nullptr;
        auto* selected = snapshots != nullptr ? snapshots->getChildByName ("snap" + juce::String (document->getIntAttribute ("snapshot_snap") + 1))
                                              : nullptr;

        if (selected == nullptr)
            return {};

        document->setAttribute (direction, value);
        selected->setAttribute (direction, value);
        return HostedStateDocument::write (*document);
    }

    /** Snapshots 1 and 6, as the user numbers them, with values clearly apart in both trees,
        snapshot 6 selected. */
    namespace DistinctSnapshots
    {
        constexpr int first = 0, second = 5;

        struct Values
        {
            const char* id;
            double inFirst, inSecond;
        };

        constexpr Values values[] { { "seq_dir", 1.0, 4.0 },        { "seq_velo", 0.2, 0.9 },      { "seq_size", 7.0, 12.0 },
                                    { "hexa_pitch1", 3.0, 9.0 },    { "hexa_trigprob", 0.25, 0.75 } };

        /** The chunk with the two snapshots: copies of the plug-in's own full snapshot 1 in each
            tree (a snapshot that lacks a value reads a fallback of its own), their values changed.
            Empty when the chunk lacks a snapshot 1 in either tree. */
        juce::MemoryBlock make (const juce::MemoryBlock& chunk)
        {
            auto document = HostedStateDocument::read (chunk);

            if (document == nullptr)
                return {};

            document->setAttribute ("snapshot_snap", second);

            for (const auto* treeName : { "SeqCtrl_Snapshot", "Hexa_Snapshot" })
            {
                auto* tree = document->getChildByName (treeName);
                auto* firstSnapshot = tree != nullptr ? tree->getChildByName ("snap1") : nullptr;

                if (firstSnapshot == nullptr)
                    return {};

                auto* secondSnapshot = new juce::XmlElement (*firstSnapshot);
                secondSnapshot->setTagName ("snap" + juce::String (second + 1));
                tree->addChildElement (secondSnapshot);

                for (const auto& v : values)
                {
                    if (firstSnapshot->hasAttribute (v.id))
                    {
                        firstSnapshot->setAttribute (v.id, v.inFirst);
                        secondSnapshot->setAttribute (v.id, v.inSecond);
                    }
                }
            }

            for (const auto& v : values)
                document->setAttribute (v.id, v.inSecond);

            return HostedStateDocument::write (*document);
        }
    }
}

//==============================================================================
class HostedValueAgreementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host->getEffect(), nullptr) << host->getError();
        host->open (48000.0f, 512);
        host->start();
        ASSERT_EQ (host->findParameter ("SEQ Dir"), directionIndex);
        snapshotIndex = host->findParameter ("Snapshot");
        ASSERT_GE (snapshotIndex, 0);
    }

    void TearDown() override
    {
        hostsAudioThread.reset();

        if (host != nullptr)
            host->stop();
    }

    juce::MemoryBlock save() { return HostedStateDocument::fromBytes (host->getChunk()); }
    void restore (const juce::MemoryBlock& chunk) { host->setChunk (HostedStateDocument::toBytes (chunk)); }

    /** A state whose selected snapshot 1 holds every sequencer-control and Hexa value, and
        keeps them whatever the direction: a set has the plug-in store the snapshot whole, and a
        snapshot with only default values is not saved. */
    juce::MemoryBlock saveWithFullSnapshot()
    {
        const auto velocity = host->findParameter ("SEQ Velo"), pitch = host->findParameter ("Hexa Pitch0");

        if (velocity < 0 || pitch < 0)
            return {};

        host->setParameter (directionIndex, normalisedDirection (3));
        host->setParameter (velocity, 0.3f);
        host->setParameter (pitch, 0.25f);
        return save();
    }

    /** A lane that the host's answer to each report of the direction keeps. */
    std::shared_ptr<DirectionLane> keepDirectionLane()
    {
        const auto lane = std::make_shared<DirectionLane>();

        host->answerAutomationWith ([lane] (int index, float value)
        {
            if (index != directionIndex)
                return;

            lane->record.record (value);

            if (const auto step = (int) std::lround (value * directionSteps); juce::isPositiveAndBelow (step, (int) lane->reportsOfValue.size()))
                ++lane->reportsOfValue[(size_t) step];

            if (std::abs (value - lane->awaitedReport.load()) < tolerance)
                lane->reported = true;
        });

        return lane;
    }

    /** Runs the host's audio thread from now until the test ends: a host hears the plug-in's own
        changes from its blocks, as every real host runs them. */
    void runBlocks() { hostsAudioThread.emplace (*host, blockTime); }

    /** Watches for a report that must never come, for a bounded while. */
    static void watchForReportsBack() { std::this_thread::sleep_for (reportWatch); }

    std::unique_ptr<Vst2Host> host = std::make_unique<Vst2Host> (KOVA_VST2_PLUGIN_FILE);
    int snapshotIndex = -1;
    std::optional<Vst2AudioThread> hostsAudioThread;
};

//==============================================================================
// Races of a host's threads on the direction, round after round: after each, the parameter holds
// what the selected snapshot stores and the engine plays, one of the values set. (The host's
// record after a set that lands behind a restore's report is HostedLateSetTest's.)
namespace
{
    enum class Race
    {
        twoSetsAtOnce,   // two host threads set the direction at the same moment, with different values
        setWithinRestore // the audio thread sets it at a moment within a restore from the preset browser's thread
    };

    struct RaceCase
    {
        Race race;
        int rounds;
        const char* name;
    };

    void PrintTo (const RaceCase& raceCase, std::ostream* stream) { *stream << raceCase.name; }
}

class HostedValueRaceTest : public HostedValueAgreementTest,
                            public ::testing::WithParamInterface<RaceCase>
{
protected:
    /** Two host threads, let go together; the second starts its call after delayMicroseconds of
        spinning. */
    template <typename First, typename Second>
    static void runTogether (First first, Second second, int delayMicroseconds)
    {
        StartLine startLine (2);
        std::thread one ([&] { startLine.arriveAndWait(); first(); });
        std::thread other ([&]
        {
            startLine.arriveAndWait();
            const auto until = Clock::now() + std::chrono::microseconds (delayMicroseconds);
            spinUntil ([until] { return Clock::now() >= until; });
            second();
        });

        one.join();
        other.join();
    }

    /** How long a restore of chunk takes here, in microseconds: the window for a set within it. */
    int measureRestore (const juce::MemoryBlock& chunk)
    {
        std::vector<std::int64_t> durations;

        for (int i = 0; i < 5; ++i)
        {
            const auto start = Clock::now();
            restore (chunk);
            durations.push_back (std::chrono::duration_cast<std::chrono::microseconds> (Clock::now() - start).count());
        }

        std::sort (durations.begin(), durations.end());
        return (int) durations[durations.size() / 2];
    }
};

TEST_P (HostedValueRaceTest, TheParameterAndItsSnapshotAgreeAfterEachRound)
{
    const auto& raceCase = GetParam();
    const auto base = saveWithFullSnapshot();
    const juce::MemoryBlock restoreChunks[] { withDirection (base, 1), withDirection (base, 2) };
    ASSERT_FALSE (restoreChunks[0].isEmpty());

    const auto restoreWindow = raceCase.race == Race::setWithinRestore ? measureRestore (restoreChunks[0]) : 0;
    const auto setAsHost = [this] (int value) { host->setParameter (directionIndex, normalisedDirection (value)); };

    // Each round's values differ from the round before's, so that every set and restore changes
    // the direction.
    static constexpr int pairs[][2] { { 1, 4 }, { 2, 5 }, { 0, 3 } };
    std::mt19937 random (20240521);

    // A few rounds apart show the fault: the test stops there rather than run on.
    static constexpr int mostRoundsApart = 3;
    int roundsApart = 0, round = 0;

    for (; round < raceCase.rounds && roundsApart < mostRoundsApart; ++round)
    {
        int valuesSet[2] {};

        if (raceCase.race == Race::twoSetsAtOnce)
        {
            const auto* pair = pairs[round % 3];
            valuesSet[0] = pair[0];
            valuesSet[1] = pair[1];
            runTogether ([&] { setAsHost (pair[0]); }, [&] { setAsHost (pair[1]); }, 0);
        }
        else
        {
            const auto& chunk = restoreChunks[round % 2];
            valuesSet[0] = 1 + round % 2;
            valuesSet[1] = 4 + round % 2;
            const auto delay = std::uniform_int_distribution<int> (0, restoreWindow) (random);
            runTogether ([&] { restore (chunk); }, [&] { setAsHost (valuesSet[1]); }, delay);
        }

        // At rest, the values agree: at once, or after a few ticks of the plug-in's message
        // thread.
        Direction saved;
        const auto agrees = [&]
        {
            saved = readDirection (*host, save());
            const auto isOneSet = std::abs (*saved.parameter - valuesSet[0]) < tolerance || std::abs (*saved.parameter - valuesSet[1]) < tolerance;
            return saved.agrees() && isOneSet;
        };

        if (sleepUntil (agrees, 500))
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ": the values were " << valuesSet[0] << " and " << valuesSet[1] << "; the chunk holds "
                      << saved.describe();
    }

    EXPECT_EQ (roundsApart, 0) << "in the first " << round << " of " << raceCase.rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedValueRaceTest,
                          ::testing::Values (RaceCase { Race::twoSetsAtOnce, 1000, "TwoSetsAtOnce" },
                                             RaceCase { Race::setWithinRestore, 2000, "SetWithinRestore" }),
                          caseName);

//==============================================================================
// The host's automation selects a snapshot on its audio thread, and the host saves before the
// plug-in's message thread has pushed the snapshot's values into the parameters (its hand-over
// timer ticks every 10 ms). Whatever moment the save caught, the state loads into a new instance
// whole: there, every per-snapshot parameter holds the selected snapshot's stored value, at once
// and after some ticks of the new instance's message thread.
TEST_F (HostedValueAgreementTest, AStateSavedBeforeAPendingPushLoadsWithItsSnapshotsValues)
{
    static constexpr int rounds = 60;
    static constexpr int latestSaveMilliseconds = 20;

    const auto distinct = DistinctSnapshots::make (saveWithFullSnapshot());
    ASSERT_FALSE (distinct.isEmpty());
    restore (distinct);
    ASSERT_TRUE (sleepUntil ([&] { return valuesApart (*host, save()).empty(); }, 2000)) << joined (valuesApart (*host, save()));

    // The host's audio thread: a block about every 2 ms, a selection just before one when asked.
    std::atomic<int> selectionRequested { -1 };
    std::atomic<bool> selected { false }, stopping { false };
    std::atomic<Clock::time_point> selectedAt {};
    std::thread audioThread ([&]
    {
        while (! stopping)
        {
            if (const auto snapshot = selectionRequested.exchange (-1); snapshot >= 0)
            {
                host->setParameter (snapshotIndex, normalisedSnapshot (snapshot));
                selectedAt = Clock::now();
                selected = true;
            }

            host->process (512);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    std::mt19937 random (20240522);
    std::vector<juce::MemoryBlock> saves;

    for (int round = 0; round < rounds; ++round)
    {
        selected = false;
        selectionRequested = round % 2 == 0 ? DistinctSnapshots::first : DistinctSnapshots::second;

        if (! sleepUntil ([&] { return selected.load(); }, 10000))
            break;

        const auto delay = std::chrono::microseconds (std::uniform_int_distribution<int> (0, latestSaveMilliseconds * 1000) (random));
        std::this_thread::sleep_until (selectedAt.load() + delay);
        saves.push_back (save());

        // The push has come before the next selection.
        std::this_thread::sleep_for (std::chrono::milliseconds (latestSaveMilliseconds + 10));
    }

    stopping = true;
    audioThread.join();
    ASSERT_EQ ((int) saves.size(), rounds) << "the audio thread stopped selecting";

    int loadsApart = 0;

    for (size_t i = 0; i < saves.size(); ++i)
    {
        Vst2Host reopened (KOVA_VST2_PLUGIN_FILE);
        ASSERT_NE (reopened.getEffect(), nullptr) << reopened.getError();
        reopened.open (48000.0f, 512);
        reopened.start();
        reopened.setChunk (HostedStateDocument::toBytes (saves[i]));

        const auto atOnce = valuesApart (reopened, HostedStateDocument::fromBytes (reopened.getChunk()));
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        const auto afterTicks = valuesApart (reopened, HostedStateDocument::fromBytes (reopened.getChunk()));
        reopened.stop();

        if (atOnce.empty() && afterTicks.empty())
            continue;

        if (++loadsApart <= 3)
            ADD_FAILURE() << "save " << i << ", loaded: at once " << joined (atOnce) << "; after some ticks " << joined (afterTicks);
    }

    EXPECT_EQ (loadsApart, 0) << "of " << saves.size() << " saves";
}

//==============================================================================
// A host whose answer to a report of the direction takes 5 ms, while its audio thread sets the
// direction every millisecond: a restore from another thread tells the host of the direction a
// bounded number of times and returns, however long the automation goes on. Once the automation
// stops, the host's record of the direction is the parameter's value: the automation's sets go on
// past the restore's reports, and the plug-in tells the host none of them back.
TEST_F (HostedValueAgreementTest, ARestoreEndsWhileTheHostAutomatesAParameterItReports)
{
    static constexpr int mostReportsInARestore = 20;
    static constexpr auto longestAutomation = std::chrono::seconds (2);

    const auto chunk = withDirection (saveWithFullSnapshot(), 2);
    ASSERT_FALSE (chunk.isEmpty());

    // Shared with the threads and the host's answer, which outlive the test when a restore
    // never returns.
    struct Run
    {
        HostRecord record;
        std::atomic<bool> restoring { false }, restored { false }, automating { true };
        std::atomic<std::thread::id> restoringThread {};
        std::atomic<int> reportsInRestore { 0 };
    };

    const auto run = std::make_shared<Run>();

    host->answerAutomationWith ([run] (int index, float value)
    {
        if (index != directionIndex)
            return;

        run->record.record (value);

        if (run->restoring && run->restoringThread.load() == std::this_thread::get_id())
            ++run->reportsInRestore;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    });

    auto* effect = host->getEffect();
    std::thread automation ([run, effect]
    {
        for (int i = 0; run->automating; ++i)
        {
            const auto value = normalisedDirection (i % 6);
            run->record.record (value);
            effect->setParameter (effect, directionIndex, value);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    std::thread browser ([run, effect, bytes = HostedStateDocument::toBytes (chunk)]() mutable
    {
        run->restoringThread = std::this_thread::get_id();
        run->restoring = true;
        effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) bytes.size(), bytes.data(), 0.0f);
        run->restoring = false;
        run->restored = true;
    });

    const auto automationEnd = Clock::now() + longestAutomation;

    while (! run->restored && Clock::now() < automationEnd)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    run->automating = false;
    automation.join();

    if (! sleepUntil ([&] { return run->restored.load(); }, 30000))
    {
        // The plug-in is still in the restore: it and the host stay, for the thread in it.
        browser.detach();
        host.release();
        FAIL() << "the restore had not returned 30 s after the automation stopped; it told the host of the direction "
               << run->reportsInRestore << " times";
    }

    browser.join();
    EXPECT_LE (run->reportsInRestore.load(), mostReportsInARestore) << "reports of the direction within one restore";

    Direction saved;
    const auto agrees = [&]
    {
        saved = readDirection (*host, save());
        return saved.agrees() && std::abs (run->record.get() - normalisedDirection ((int) std::lround (saved.parameter.value_or (-1.0)))) < tolerance;
    };

    EXPECT_TRUE (sleepUntil (agrees, 2000)) << "the chunk holds " << saved.describe() << ", the host's record "
                                            << run->record.get() * directionSteps;
}

//==============================================================================
// A host writes a value of its own into its record of a parameter (its automation lane) as it
// sets it, yet the set may reach the plug-in only after a restore's report of the document's value
// has reached the host and overwritten that record: so long after that report (while the restore
// may still be telling the host of other values), or once the restore has returned. The set lands
// however late it comes: at rest the plug-in holds the host's value and its selected snapshot
// stores it. The plug-in never tells the host its own value back, so the host shows what it heard
// last, the document's value, until it sets again, as with any plug-in.
namespace
{
    /** When the host's set reaches the plug-in: so long after the restore's report of the
        direction has reached the host, or once the restore has returned, as from the host's
        audio thread's next block. */
    struct LateSetCase
    {
        int delayMilliseconds; // from the report; -1: once the restore has returned
        int rounds;
        const char* name;
    };

    void PrintTo (const LateSetCase& lateSetCase, std::ostream* stream) { *stream << lateSetCase.name; }
}

class HostedLateSetTest : public HostedValueAgreementTest,
                          public ::testing::WithParamInterface<LateSetCase>
{
};

TEST_P (HostedLateSetTest, TheHostsSetLandsAfterARestoresReportAndIsNeverToldBack)
{
    static constexpr int mostRoundsApart = 3;
    const auto [delayMilliseconds, rounds, name] = GetParam();

    const auto base = saveWithFullSnapshot();
    const juce::MemoryBlock chunks[] { withDirection (base, 1), withDirection (base, 2) };
    ASSERT_FALSE (chunks[0].isEmpty());

    const auto lane = keepDirectionLane();
    runBlocks();

    int roundsApart = 0, round = 0, documentValue = 0;

    for (; round < rounds && roundsApart < mostRoundsApart; ++round)
    {
        // Each restore changes the direction from the host's value of the round before, and the
        // host's value (4 or 5) differs from the document's (1 or 2), so that there is a report
        // and a set to meet, and a report of the host's value is one told back.
        documentValue = 1 + round % 2;
        const auto hostValue = 4 + round % 2;
        lane->await (normalisedDirection (documentValue));
        lane->record.record (normalisedDirection (hostValue));

        std::atomic<bool> restored { false };
        std::thread browser ([&] { restore (chunks[round % 2]); restored = true; });

        const auto reported = spinUntil ([&] { return lane->reported.load(); });
        const auto setLands = reported && (delayMilliseconds >= 0 || spinUntil ([&] { return restored.load(); }));

        if (setLands)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (juce::jmax (0, delayMilliseconds)));
            host->setParameter (directionIndex, normalisedDirection (hostValue));
        }

        browser.join();
        ASSERT_TRUE (setLands) << "round " << round << ": the restore never told the host of the direction " << documentValue;

        Direction saved;
        const auto holdsHostsValue = [&]
        {
            saved = readDirection (*host, save());
            return saved.agrees() && std::abs (*saved.parameter - hostValue) < tolerance;
        };

        if (sleepUntil (holdsHostsValue, 2000) && isNear (lane->record.get(), normalisedDirection (documentValue)))
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ": the document held " << documentValue << ", the host set " << hostValue
                      << "; at rest the chunk holds " << saved.describe() << ", the host's record " << lane->record.get() * directionSteps;
    }

    EXPECT_EQ (roundsApart, 0) << "in the first " << round << " of " << rounds << " rounds";

    watchForReportsBack();
    EXPECT_EQ (lane->reportsOf ({ 4, 5 }), 0) << "reports of the host's own values, in " << round << " rounds";
    EXPECT_TRUE (isNear (lane->record.get(), normalisedDirection (documentValue)))
        << "the host's record " << lane->record.get() * directionSteps << " after the last round, whose document held " << documentValue;
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedLateSetTest,
                          ::testing::Values (LateSetCase { 0, 20, "SetOnceReported" },
                                             LateSetCase { 20, 10, "Set20msAfterTheReport" },
                                             LateSetCase { 100, 5, "Set100msAfterTheReport" },
                                             LateSetCase { 1000, 2, "Set1000msAfterTheReport" },
                                             LateSetCase { -1, 20, "SetOnceRestored" }),
                          caseName);

//==============================================================================
// A host sets a value right after a restore's report and, some moments later (0 to 100 ms, or with
// its audio thread's next block, as in a gesture right after the restore), a newer one. Each set
// lands at once, whatever came before it, so the plug-in ends with the newer value, its selected
// snapshot stores it and the host's record shows it; and the host hears neither value back, the
// first while it is about to set the newer, nor the newer once its sets have stopped.
namespace
{
    struct SecondSetCase
    {
        int delayMilliseconds; // after the first set; -1: with the audio thread's next block
        int rounds;
        const char* name;
    };

    void PrintTo (const SecondSetCase& secondSetCase, std::ostream* stream) { *stream << secondSetCase.name; }
}

class HostedSecondSetTest : public HostedValueAgreementTest,
                            public ::testing::WithParamInterface<SecondSetCase>
{
};

TEST_P (HostedSecondSetTest, TheNewerSetLandsAndTheHostHearsNeitherBack)
{
    static constexpr int mostRoundsApart = 3;
    const auto [delayMilliseconds, rounds, name] = GetParam();

    const auto base = saveWithFullSnapshot();
    const juce::MemoryBlock chunks[] { withDirection (base, 1), withDirection (base, 2) };
    ASSERT_FALSE (chunks[0].isEmpty());

    const auto lane = keepDirectionLane();
    runBlocks();

    // The host's lane holds a value of its own before the plug-in hears of it.
    const auto setAsHost = [&] (int value)
    {
        lane->record.record (normalisedDirection (value));
        host->setParameter (directionIndex, normalisedDirection (value));
    };

    int roundsApart = 0, round = 0, secondValue = 0;

    for (; round < rounds && roundsApart < mostRoundsApart; ++round)
    {
        // Each restore changes the direction from the round before's last value, and each of the
        // host's values (0, 3, 4 or 5) differs from the one before it and from the documents'.
        const auto documentValue = 1 + round % 2, firstValue = 4 + round % 2;
        secondValue = 3 - 3 * (round % 2);
        restore (chunks[round % 2]);
        ASSERT_TRUE (sleepUntil ([&] { return isNear (lane->record.get(), normalisedDirection (documentValue)); }, 2000))
            << "round " << round << ": the restore never told the host of the direction " << documentValue;

        setAsHost (firstValue);

        if (delayMilliseconds < 0)
        {
            lane->record.record (normalisedDirection (secondValue));
            ASSERT_TRUE (hostsAudioThread->automate ({ { directionIndex, normalisedDirection (secondValue) } })) << "the audio thread ran no block";
        }
        else
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (delayMilliseconds));
            setAsHost (secondValue);
        }

        Direction saved;
        const auto holdsNewer = [&]
        {
            saved = readDirection (*host, save());
            return saved.agrees() && std::abs (*saved.parameter - secondValue) < tolerance;
        };

        if (sleepUntil (holdsNewer, 2000) && isNear (lane->record.get(), normalisedDirection (secondValue)))
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ": the host set " << firstValue << ", then " << secondValue << "; at rest the chunk holds "
                      << saved.describe() << ", the host's record " << lane->record.get() * directionSteps;
    }

    EXPECT_EQ (roundsApart, 0) << "in the first " << round << " of " << rounds << " rounds";

    watchForReportsBack();
    EXPECT_EQ (lane->reportsOf ({ 0, 3, 4, 5 }), 0) << "reports of the host's own values, in " << round << " rounds";
    EXPECT_TRUE (isNear (lane->record.get(), normalisedDirection (secondValue)))
        << "the host's record " << lane->record.get() * directionSteps << " after the last round, whose newer value was " << secondValue;
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedSecondSetTest,
                          ::testing::Values (SecondSetCase { 0, 8, "NewerAtOnce" },
                                             SecondSetCase { 5, 6, "Newer5msLater" },
                                             SecondSetCase { 20, 6, "Newer20msLater" },
                                             SecondSetCase { 100, 4, "Newer100msLater" },
                                             SecondSetCase { -1, 8, "GestureRightAfterARestore" }),
                          caseName);

//==============================================================================
// After a restore's report, a host that keeps automating the parameter, faster than the plug-in's
// message thread ticks or slower, and runs its blocks all along, never hears one of its sets back,
// while it automates or once it has stopped: at rest the host's record, its own last set, is the
// parameter's value.
namespace
{
    struct AutomationCase
    {
        int sets;
        int millisecondsBetweenSets;
        const char* name;
    };

    void PrintTo (const AutomationCase& automationCase, std::ostream* stream) { *stream << automationCase.name; }
}

class HostedKeepsAutomatingTest : public HostedValueAgreementTest,
                                  public ::testing::WithParamInterface<AutomationCase>
{
};

TEST_P (HostedKeepsAutomatingTest, TheHostDoesNotHearItsSetsBack)
{
    const auto [sets, millisecondsBetweenSets, name] = GetParam();

    const auto chunk = withDirection (saveWithFullSnapshot(), 2);
    ASSERT_FALSE (chunk.isEmpty());

    struct Lane
    {
        HostRecord record;
        std::atomic<bool> automating { false };
        std::atomic<int> reportsBack { 0 };
    };

    const auto lane = std::make_shared<Lane>();

    host->answerAutomationWith ([lane] (int index, float value)
    {
        if (index != directionIndex)
            return;

        lane->record.record (value);

        if (lane->automating)
            ++lane->reportsBack;
    });

    runBlocks();
    restore (chunk);
    ASSERT_TRUE (sleepUntil ([&] { return std::abs (lane->record.get() - normalisedDirection (2)) < tolerance; }, 2000));
    lane->automating = true;

    for (int i = 0; i < sets; ++i)
    {
        const auto value = normalisedDirection (i % 6);
        lane->record.record (value);
        host->setParameter (directionIndex, value);
        std::this_thread::sleep_for (std::chrono::milliseconds (millisecondsBetweenSets));
    }

    watchForReportsBack();
    EXPECT_EQ (lane->reportsBack.load(), 0) << "of " << sets << " sets";
    EXPECT_TRUE (isNear (host->getParameter (directionIndex), lane->record.get()))
        << "the plug-in holds " << host->getParameter (directionIndex) * directionSteps << ", the host's record " << lane->record.get() * directionSteps;
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedKeepsAutomatingTest,
                          ::testing::Values (AutomationCase { 300, 1, "FasterThanTheTicks" },
                                             AutomationCase { 30, 25, "SlowerThanTheTicks" }),
                          caseName);

//==============================================================================
// A set the host makes once, deliberately, lands however the plug-in changed the value before it:
// the host selects snapshot 1 and then 2, whose values differ, or restores a document holding the
// older value and then one holding the newer, and then sets the parameter back to the older value,
// so long after the plug-in told it the newer one (0 to 100 ms), or at once, without waiting to
// hear it: right after the restore returns, or while the newer values of a selected snapshot wait
// for the host's next block. The older value was once the plug-in's own report, yet a set of it is
// the host's like any other: at rest
// the parameter holds it, the selected snapshot stores it and the host's record shows it, and the
// plug-in does not tell it back. The host runs its blocks all along: the plug-in tells it of a
// restored document's values within the restore, and of a pushed snapshot's from the host's next
// block, on its audio thread, so that every report comes on a thread the host knows.
namespace
{
    enum class Change
    {
        switchOnHostsThread, // the host selects snapshot 1, then 2, each from a thread of its own
        switchOnAudioThread, // its automation selects them on its audio thread, just before a block
        restore,             // it restores a document holding the older value, then one holding the newer
        restoreTwoBack       // as restore, with a document holding a third value restored between them
    };

    struct DeliberateSetCase
    {
        Change change;
        const char* name;
    };

    void PrintTo (const DeliberateSetCase& setCase, std::ostream* stream) { *stream << setCase.name; }

    /** A set without waiting to hear the newer value: right after a restore returns, or once a
        selection's push has brought the newer values into the parameters while the host held its
        next block back, so that the plug-in's report of them still waits for it. (Right after a
        selection, before its push, the parameters still hold the older values.) */
    constexpr int withoutWaitingToHear = -1;

    bool isSetBack (int index)
    {
        return std::any_of (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters),
                            [index] (const auto& p) { return p.index() == index; });
    }

    const OlderAndNewer::Parameter& setBackParameter (int index)
    {
        return *std::find_if (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters),
                              [index] (const auto& p) { return p.index() == index; });
    }

    /** Each parameter set back whose older value the parameter, the selected snapshot (in the
        chunk) or the host's record does not hold, described; the record may hold the newer value
        where allowed. */
    std::vector<std::string> apartFromTheOlder (Vst2Host& host, const juce::MemoryBlock& chunk, bool recordMayHoldNewer)
    {
        const auto record = host.getParameterRecord();
        std::vector<std::string> apart;

        for (const auto& p : OlderAndNewer::parameters)
        {
            const auto range = ParameterTable::shared().getRange (p.index());
            const auto parameter = (double) range.convertFrom0to1 (host.getParameter (p.index()));
            const auto recorded = (double) range.convertFrom0to1 (record[(size_t) p.index()]);
            const auto stored = OlderAndNewer::read (chunk, p).stored;
            const auto holds = [&p] (std::optional<double> value, double expected)
            {
                return value.has_value() && isNear (p.normalised (*value), p.normalised (expected));
            };

            if (holds (parameter, p.older) && holds (stored, p.older) && (holds (recorded, p.older) || (recordMayHoldNewer && holds (recorded, p.newer))))
                continue;

            apart.push_back ((juce::String (p.id) + ": set " + juce::String (p.older) + ", the parameter " + juce::String (parameter)
                              + ", the selected snapshot " + (stored.has_value() ? juce::String (*stored) : juce::String ("none"))
                              + ", the host's record " + juce::String (recorded)).toStdString());
        }

        return apart;
    }

    /** The reports of the parameters set back, described, but for those of the newer value where
        allowed. */
    std::vector<std::string> reportsOtherThanNewer (const std::vector<std::pair<int, float>>& reports, bool newerAllowed)
    {
        std::vector<std::string> others;

        for (const auto& [index, value] : reports)
        {
            const auto& p = setBackParameter (index);

            if (! (newerAllowed && isNear (value, p.normalised (p.newer))))
                others.push_back ((juce::String (p.id) + " " + juce::String (ParameterTable::shared().getRange (index).convertFrom0to1 (value))).toStdString());
        }

        return others;
    }

    /** The reports the host hears of the parameters it sets back, on whichever of its threads:
        whether each value awaited, by parameter index, has come, and each report since the
        host's set. */
    class HeardReports
    {
    public:
        void await (std::vector<std::pair<int, float>> values)
        {
            const std::lock_guard<std::mutex> hold (lock);
            awaited = std::move (values);
        }

        void hear (int index, float value)
        {
            if (! isSetBack (index))
                return;

            const std::lock_guard<std::mutex> hold (lock);
            awaited.erase (std::remove_if (awaited.begin(), awaited.end(), [&] (const auto& v)
                                           { return v.first == index && isNear (v.second, value); }),
                           awaited.end());

            if (watching)
                sinceSet.emplace_back (index, value);
        }

        bool allCame() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return awaited.empty();
        }

        /** Keeps every report from now on, until endWatch. */
        void watchFromNow()
        {
            const std::lock_guard<std::mutex> hold (lock);
            sinceSet.clear();
            watching = true;
        }

        std::vector<std::pair<int, float>> endWatch()
        {
            const std::lock_guard<std::mutex> hold (lock);
            watching = false;
            return sinceSet;
        }

    private:
        mutable std::mutex lock;
        std::vector<std::pair<int, float>> awaited, sinceSet;
        bool watching = false;
    };
}

class HostedDeliberateSetTest : public HostedValueAgreementTest,
                                public ::testing::WithParamInterface<DeliberateSetCase>
{
};

TEST_P (HostedDeliberateSetTest, TheHostsSetOfTheOlderValueLandsAndIsNotToldBack)
{
    using OlderAndNewer::Parameter;

    // When the host sets the value back: at once, or so long after it heard the newer one.
    static constexpr int moments[] { withoutWaitingToHear, 0, 5, 20, 100 };
    const auto change = GetParam().change;
    const auto isSwitch = change == Change::switchOnHostsThread || change == Change::switchOnAudioThread;

    const auto base = save();
    const auto switchable = OlderAndNewer::make (base, OlderAndNewer::newerSnapshot);
    ASSERT_FALSE (switchable.isEmpty());

    const auto reports = std::make_shared<HeardReports>();
    host->answerAutomationWith ([reports] (int index, float value) { reports->hear (index, value); });
    runBlocks();
    auto& audioThread = *hostsAudioThread;

    const auto select = [&] (int snapshot)
    {
        const auto value = normalisedSnapshot (snapshot);

        if (change == Change::switchOnAudioThread)
            return audioThread.automate ({ { snapshotIndex, value } });

        const HostThread selector ([&] { host->setParameter (snapshotIndex, value); });
        return true;
    };

    const auto restoreHolding = [&] (double Parameter::* which)
    {
        restore (OlderAndNewer::make (base, OlderAndNewer::newerSnapshot, which));
        return true;
    };

    const auto valuesOf = [] (double Parameter::* which)
    {
        std::vector<std::pair<int, float>> values;

        for (const auto& p : OlderAndNewer::parameters)
            values.emplace_back (p.index(), p.normalised (p.*which));

        return values;
    };

    // Whether the host heard the values (the member which) once the call made them the parameters'.
    const auto callAndHear = [&] (double Parameter::* which, const std::function<bool()>& call)
    {
        reports->await (valuesOf (which));
        return call() && sleepUntil ([&] { return reports->allCame(); }, 2000);
    };

    // The newer values pushed into the parameters while the host runs no block: the selection is
    // made before the blocks stop where the audio thread makes it, just before its block.
    const auto selectNewerUnheard = [&]
    {
        const auto selected = change == Change::switchOnAudioThread ? select (OlderAndNewer::newerSnapshot) && audioThread.pause()
                                                                    : audioThread.pause() && select (OlderAndNewer::newerSnapshot);
        const auto holdsNewer = [&]
        {
            return std::all_of (std::begin (OlderAndNewer::parameters), std::end (OlderAndNewer::parameters),
                                [&] (const auto& p) { return isNear (host->getParameter (p.index()), p.normalised (p.newer)); });
        };

        return selected && sleepUntil (holdsNewer, 2000);
    };

    // The older values, then the newer: false where a value awaited did not come.
    const auto changeToNewer = [&] (int moment)
    {
        auto heard = true;

        switch (change)
        {
            case Change::switchOnHostsThread:
            case Change::switchOnAudioThread:
                restore (switchable);
                heard = callAndHear (&Parameter::older, [&] { return select (OlderAndNewer::olderSnapshot); });
                break;

            case Change::restore:
                restoreHolding (&Parameter::older);
                break;

            case Change::restoreTwoBack:
                restoreHolding (&Parameter::older);
                restoreHolding (&Parameter::third);
                break;
        }

        if (moment == withoutWaitingToHear)
            return heard && (isSwitch ? selectNewerUnheard() : restoreHolding (&Parameter::newer));

        const auto bringNewer = [&] { return isSwitch ? select (OlderAndNewer::newerSnapshot) : restoreHolding (&Parameter::newer); };
        return heard && callAndHear (&Parameter::newer, bringNewer);
    };

    int roundsApart = 0;

    for (const auto moment : moments)
    {
        const auto changed = changeToNewer (moment);
        std::this_thread::sleep_for (std::chrono::milliseconds (juce::jmax (0, moment)));

        reports->watchFromNow();

        for (const auto& p : OlderAndNewer::parameters)
            host->setParameter (p.index(), p.normalised (p.older));

        audioThread.resume();
        watchForReportsBack();

        // Where the host set the value back while the push's report of the newer waited for its
        // block, that report may have crossed the set: the plug-in keeps the host's value, and the
        // host shows the newer until it sets again.
        const auto mayHearNewer = isSwitch && moment == withoutWaitingToHear;
        const auto apart = apartFromTheOlder (*host, save(), mayHearNewer);
        const auto toldAfterSet = reportsOtherThanNewer (reports->endWatch(), mayHearNewer);

        if (apart.empty() && changed && toldAfterSet.empty())
            continue;

        ++roundsApart;
        ADD_FAILURE() << "set " << (moment == withoutWaitingToHear ? std::string ("without waiting to hear the newer value")
                                                                   : std::to_string (moment) + " ms after the newer value was heard")
                      << (changed ? "" : " (the plug-in never brought or told the values awaited)") << ": " << joined (apart)
                      << (toldAfterSet.empty() ? "" : "; told after the set: " + joined (toldAfterSet));
    }

    EXPECT_EQ (roundsApart, 0);
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0) << "reports on threads that never called the plug-in";
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedDeliberateSetTest,
                          ::testing::Values (DeliberateSetCase { Change::switchOnHostsThread, "AfterASwitchOnTheHostsThread" },
                                             DeliberateSetCase { Change::switchOnAudioThread, "AfterASwitchByAudioThreadAutomation" },
                                             DeliberateSetCase { Change::restore, "AfterARestore" },
                                             DeliberateSetCase { Change::restoreTwoBack, "OfAValueToldTwoRestoresBack" }),
                          caseName);

//==============================================================================
// A host whose answer to each report takes a lock of its own. The plug-in has told it the value of
// a restored document, and the host sets another. Then one of its threads takes the lock, and for
// a while any report the plug-in makes on another thread waits in the answer; still holding it,
// that thread restores a second document, whose reports come on that thread and so do not wait,
// lets go of the lock and at once sets the first document's value again. That set lands like any
// other, whatever the plug-in told the host before it or had waiting in the answer: at rest the
// plug-in holds it, the selected snapshot stores it and the host's record shows it, and the host
// hears neither of its own values back (a report of its first, waiting in the answer while its
// thread restores, would reach its record after its last set). No thread waits for good: every
// wait is bounded.
namespace
{
    /** A lock of the host's own, which its answer to each report takes to record the value. The
        thread that holds it answers the reports made within its own calls at once: it holds the
        lock already. A wait that runs out (a bound far beyond any hold) is counted, so that a
        test fails instead of hanging. */
    class HostLock
    {
    public:
        /** [a thread of the host's] False when the lock did not come within the watchdog. */
        bool take()
        {
            if (! lockInTime())
                return false;

            holder = std::this_thread::get_id();
            return true;
        }

        void release()
        {
            holder = std::thread::id();
            mutex.unlock();
        }

        /** [the plug-in's reporting thread] The host's answer to one report: work, under the lock. */
        void answer (const std::function<void()>& work)
        {
            if (holder.load() == std::this_thread::get_id())
            {
                work();
                return;
            }

            ++answersUnderWay;

            if (lockInTime())
            {
                work();
                mutex.unlock();
            }
            else
            {
                ++timeouts;
            }

            --answersUnderWay;
        }

        bool isAnswering() const noexcept { return answersUnderWay.load() > 0; }
        int getTimeouts() const noexcept { return timeouts.load(); }

    private:
        /** By polling: ThreadSanitizer does not follow the C library's timed lock. */
        bool lockInTime()
        {
            return sleepUntil ([this] { return mutex.try_lock(); }, watchdogMilliseconds);
        }

        std::mutex mutex;
        std::atomic<std::thread::id> holder {};
        std::atomic<int> answersUnderWay { 0 }, timeouts { 0 };
    };
}

TEST_F (HostedValueAgreementTest, AHostsSetRightAfterARestoreUnderItsAnswerLockLands)
{
    using OlderAndNewer::Parameter;

    static constexpr int rounds = 20;
    static constexpr auto holding = std::chrono::milliseconds (200);

    // SEQ Velo: a in document A, b in document B, and v the host's own in between.
    const auto& velocity = OlderAndNewer::parameters[0];
    ASSERT_EQ (host->findParameter ("SEQ Velo"), velocity.index());

    const auto base = save();
    const auto documentA = OlderAndNewer::make (base, OlderAndNewer::newerSnapshot, &Parameter::older);
    const auto documentB = OlderAndNewer::make (base, OlderAndNewer::newerSnapshot, &Parameter::newer);
    ASSERT_FALSE (documentA.isEmpty());
    const auto a = velocity.normalised (velocity.older), b = velocity.normalised (velocity.newer);

    // Shared with the host's answer, which the plug-in may still call once the test has ended:
    // the host's record, the reports of the value it set last (none before a restore), and the
    // reports of document B's value on a thread other than the one restoring it.
    struct Answers
    {
        HostLock lock;
        HostRecord record;
        std::atomic<float> hostsLastSet { -1.0f };
        std::atomic<int> toldBack { 0 }, reportsOfBElsewhere { 0 };
        std::atomic<std::thread::id> restoringB {};
    };

    const auto answers = std::make_shared<Answers>();

    host->answerAutomationWith ([answers, b, index = velocity.index()] (int reported, float value)
    {
        if (reported != index)
            return;

        if (isNear (value, answers->hostsLastSet.load()))
            ++answers->toldBack;

        if (isNear (value, b) && std::this_thread::get_id() != answers->restoringB.load())
            ++answers->reportsOfBElsewhere;

        answers->lock.answer ([&] { answers->record.record (value); });
    });

    runBlocks();

    const auto setAsHost = [&] (float value)
    {
        answers->hostsLastSet = value;
        answers->record.record (value);
        host->setParameter (velocity.index(), value);
    };

    int roundsApart = 0;

    for (int round = 0; round < rounds; ++round)
    {
        answers->hostsLastSet = -1.0f;
        restore (documentA);

        if (! sleepUntil ([&] { return isNear (answers->record.get(), a); }, 2000))
        {
            ++roundsApart;
            ADD_FAILURE() << "round " << round << ": the restore never told the host of SEQ Velo " << velocity.older;
            continue;
        }

        setAsHost (velocity.normalised (velocity.third));
        std::atomic<bool> tookLock { false };

        {
            const HostThread lockingThread ([&]
            {
                if (! answers->lock.take())
                    return;

                tookLock = true;
                answers->restoringB = std::this_thread::get_id();
                std::this_thread::sleep_for (holding);
                restore (documentB);
                answers->lock.release();
                setAsHost (a);
            });
        }

        // At rest once no answer waits any more: the plug-in has nothing of its own left to tell.
        sleepUntil ([&] { return ! answers->lock.isAnswering(); }, watchdogMilliseconds);

        const auto stored = OlderAndNewer::read (save(), velocity).stored;
        const auto parameter = host->getParameter (velocity.index());
        const auto recorded = answers->record.get();

        if (tookLock && isNear (parameter, a) && stored.has_value() && isNear (velocity.normalised (*stored), a) && isNear (recorded, a))
            continue;

        const auto range = ParameterTable::shared().getRange (velocity.index());
        ++roundsApart;
        ADD_FAILURE() << "round " << round << (tookLock ? "" : " (the host's thread never took its lock)") << ": the host set "
                      << velocity.third << " after document A's " << velocity.older << ", restored B's " << velocity.newer
                      << " holding its lock and set " << velocity.older << " again; the parameter holds " << range.convertFrom0to1 (parameter)
                      << ", the selected snapshot " << (stored.has_value() ? juce::String (*stored) : juce::String ("none"))
                      << ", the host's record " << range.convertFrom0to1 (recorded);
    }

    EXPECT_EQ (roundsApart, 0) << "of " << rounds << " rounds";

    watchForReportsBack();
    EXPECT_EQ (answers->toldBack.load(), 0) << "reports of the value the host had just set, in " << rounds << " rounds";
    EXPECT_TRUE (isNear (answers->record.get(), a)) << "the host's record after the last round, normalised: " << answers->record.get();
    EXPECT_EQ (answers->reportsOfBElsewhere.load(), 0)
        << "reports of document B's SEQ Velo that did not come within its restore, on the restoring thread, but from a block "
           "of the host's, whose answer waited for the lock and recorded the value after the host's own set";
    EXPECT_EQ (answers->lock.getTimeouts(), 0) << "answers whose wait for the host's lock ran out";
    EXPECT_EQ (host->getReportsOnUnknownThreads(), 0);
}
