#include <gtest/gtest.h>

#include "HostThread.h"
#include "HostedOlderAndNewer.h"
#include "HostedStateDocument.h"
#include "Vst2Host.h"
#include "core/ParameterTable.h"
#include "support/CaseName.h"

#include <algorithm>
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
// a set within a restore, a save while a selected snapshot's values are still on their way, a
// restore while the host's automation keeps changing a value the plug-in is telling it of. Once
// the calls have returned and the plug-in's message thread has had a few ticks, a per-snapshot
// parameter's value agrees in its three places: the parameter (the saved chunk's root attribute),
// the selected snapshot's stored value (the chunk's snapshot trees) and the host's record of it.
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

    /** The host's record of the direction, and whether the plug-in has told it the value it
        awaits; shared with the host's answer, which the plug-in's message thread may still call
        once a test has ended. */
    struct DirectionLane
    {
        HostRecord record;
        std::atomic<float> awaitedReport { -1.0f };
        std::atomic<bool> reported { false };

        void await (float normalised)
        {
            reported = false;
            awaitedReport = normalised;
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

            if (std::abs (value - lane->awaitedReport.load()) < tolerance)
                lane->reported = true;
        });

        return lane;
    }

    std::unique_ptr<Vst2Host> host = std::make_unique<Vst2Host> (KOVA_VST2_PLUGIN_FILE);
    int snapshotIndex = -1;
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
// stops, the host's record of the direction, after some ticks of the plug-in's message thread,
// is the parameter's value.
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
// sets it, yet the set may reach the plug-in only after a restore's report of the document's
// older value has reached the host and overwritten that record: the plug-in then holds the host's
// value and the host shows the document's. Whichever came last, and however long the host's set
// was held up after the report reached the host, once the calls have returned and the plug-in's
// message thread has had its ticks, the host's record is the parameter's value.
namespace
{
    /** When the host's set reaches the plug-in: so long after the restore's report of the
        direction has reached the host (while the restore may still be telling the host of other
        values), or once the restore has returned, as from the host's audio thread's next block. */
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

TEST_P (HostedLateSetTest, TheHostsRecordEndsWithTheParameterWhenItsSetLandsAfterARestoresReport)
{
    static constexpr int mostRoundsApart = 3;
    const auto [delayMilliseconds, rounds, name] = GetParam();

    const auto base = saveWithFullSnapshot();
    const juce::MemoryBlock chunks[] { withDirection (base, 1), withDirection (base, 2) };
    ASSERT_FALSE (chunks[0].isEmpty());

    const auto lane = keepDirectionLane();

    int roundsApart = 0, round = 0;

    for (; round < rounds && roundsApart < mostRoundsApart; ++round)
    {
        // Each restore changes the direction from the host's value of the round before, and the
        // host's value differs from the document's, so that there is a report and a set to meet.
        const auto documentValue = 1 + round % 2, hostValue = 4 + round % 2;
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

        float plugIn = 0.0f;
        const auto agrees = [&]
        {
            plugIn = host->getParameter (directionIndex);
            return std::abs (plugIn - lane->record.get()) < tolerance;
        };

        if (sleepUntil (agrees, 2000))
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ": the document held " << documentValue << ", the host set " << hostValue
                      << "; at rest the plug-in holds " << plugIn * directionSteps << ", the host's record " << lane->record.get() * directionSteps;
    }

    EXPECT_EQ (roundsApart, 0) << "in the first " << round << " of " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedLateSetTest,
                          ::testing::Values (LateSetCase { 0, 200, "SetOnceReported" },
                                             LateSetCase { 20, 40, "Set20msAfterTheReport" },
                                             LateSetCase { 100, 15, "Set100msAfterTheReport" },
                                             LateSetCase { 1000, 4, "Set1000msAfterTheReport" },
                                             LateSetCase { -1, 200, "SetOnceRestored" }),
                          caseName);

//==============================================================================
// A host sets a value after a restore's report and, before the plug-in has told that value back,
// records a newer one of its own, which it applies only after the told-back value has reached it
// and overwritten that record: so long after it (0 to 100 ms), or with its next block after the
// first set, as in a gesture right after the restore. The plug-in tells the host the parameter's
// value once the host's sets have stopped, after every report of its own, so at rest the host's
// record is the parameter's value, the newer one.
namespace
{
    struct SecondSetCase
    {
        int delayMilliseconds; // after the told-back first value reached the host; -1: with the block after the first set's
        int rounds;
        const char* name;
    };

    void PrintTo (const SecondSetCase& secondSetCase, std::ostream* stream) { *stream << secondSetCase.name; }

    /** 512 samples at 48 kHz: the host's next block. */
    constexpr auto blockTime = std::chrono::microseconds (10667);
}

class HostedSecondSetTest : public HostedValueAgreementTest,
                            public ::testing::WithParamInterface<SecondSetCase>
{
};

TEST_P (HostedSecondSetTest, TheHostsRecordEndsWithTheParameterWhenItAppliesANewerValueAfterAToldBackOne)
{
    static constexpr int mostRoundsApart = 3;
    const auto [delayMilliseconds, rounds, name] = GetParam();

    const auto base = saveWithFullSnapshot();
    const juce::MemoryBlock chunks[] { withDirection (base, 1), withDirection (base, 2) };
    ASSERT_FALSE (chunks[0].isEmpty());

    const auto lane = keepDirectionLane();

    const auto setAsHost = [this] (int value) { host->setParameter (directionIndex, normalisedDirection (value)); };
    int roundsApart = 0, round = 0;

    for (; round < rounds && roundsApart < mostRoundsApart; ++round)
    {
        // Each restore changes the direction from the round before's last value, and each of the
        // host's values differs from the one before it.
        const auto documentValue = 1 + round % 2, firstValue = 4 + round % 2, secondValue = 3 - 3 * (round % 2);
        restore (chunks[round % 2]);
        ASSERT_TRUE (sleepUntil ([&] { return std::abs (lane->record.get() - normalisedDirection (documentValue)) < tolerance; }, 2000))
            << "round " << round << ": the restore never told the host of the direction " << documentValue;

        lane->await (normalisedDirection (firstValue));
        lane->record.record (normalisedDirection (firstValue));
        setAsHost (firstValue);
        host->process (512);
        lane->record.record (normalisedDirection (secondValue));

        if (delayMilliseconds < 0)
        {
            std::this_thread::sleep_for (blockTime);
        }
        else
        {
            if (! sleepUntil ([&] { return lane->reported.load(); }, 2000))
            {
                ++roundsApart;
                ADD_FAILURE() << "round " << round << ": the plug-in never told the host back its value " << firstValue;
                continue;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (delayMilliseconds));
        }

        // At rest once the plug-in has told the host the newer value, as it does once the host's
        // sets have stopped: a told-back first value would come before it.
        lane->await (normalisedDirection (secondValue));
        setAsHost (secondValue);
        host->process (512);
        sleepUntil ([&] { return lane->reported.load(); }, 2000);

        float plugIn = 0.0f;
        const auto agrees = [&]
        {
            plugIn = host->getParameter (directionIndex);
            return std::abs (plugIn - normalisedDirection (secondValue)) < tolerance && std::abs (plugIn - lane->record.get()) < tolerance;
        };

        if (agrees())
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ": the host set " << firstValue << ", then " << secondValue << "; at rest the plug-in holds "
                      << plugIn * directionSteps << ", the host's record " << lane->record.get() * directionSteps;
    }

    EXPECT_EQ (roundsApart, 0) << "in the first " << round << " of " << rounds << " rounds";
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedSecondSetTest,
                          ::testing::Values (SecondSetCase { 0, 8, "AppliedOnceTheFirstWasToldBack" },
                                             SecondSetCase { 5, 6, "Applied5msAfterTheFirstWasToldBack" },
                                             SecondSetCase { 20, 6, "Applied20msAfterTheFirstWasToldBack" },
                                             SecondSetCase { 100, 4, "Applied100msAfterTheFirstWasToldBack" },
                                             SecondSetCase { -1, 8, "GestureRightAfterARestore" }),
                          caseName);

//==============================================================================
// After a restore's report, a host that keeps automating the parameter, faster than the plug-in's
// message thread ticks or slower, does not hear its sets back: the plug-in tells it again a value
// set over the one it told once, and again only where a set crosses that report. And at rest the
// host's record is the parameter's value.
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
    static constexpr int mostReportsBack = 5;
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

    const auto agrees = [&] { return std::abs (host->getParameter (directionIndex) - lane->record.get()) < tolerance; };
    EXPECT_TRUE (sleepUntil (agrees, 2000)) << "the plug-in holds " << host->getParameter (directionIndex) * directionSteps
                                            << ", the host's record " << lane->record.get() * directionSteps;

    // A few ticks more, for a report that would come late.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_LE (lane->reportsBack.load(), mostReportsBack) << "of " << sets << " sets";
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedKeepsAutomatingTest,
                          ::testing::Values (AutomationCase { 300, 1, "FasterThanTheTicks" },
                                             AutomationCase { 30, 25, "SlowerThanTheTicks" }),
                          caseName);

//==============================================================================
// A set the host makes once, deliberately, lands however the plug-in changed the value before it:
// the host selects snapshot 1 and then 2, whose values differ, or restores a document holding the
// older value and then one holding the newer, and some moments after the plug-in has told it the
// newer value from the plug-in's own thread, sets the parameter back to the older value. That
// older value was once the plug-in's own report, which a host may still set back out of a queue
// of its own (JUCE's VST3 host does) until it has heard the newer one: here it has heard it, and
// the set is the host's. At rest the parameter holds the value set, the selected snapshot stores
// it, and the host's record shows it.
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

    /** True on the threads the host's own calls come from: a report that reaches the host on one
        of them was made within a call of the host's (a restore's), not on the plug-in's thread. */
    thread_local bool isHostsThread = false;

    /** The reports the host hears: whether each value awaited, by parameter index, has come, on
        the plug-in's own threads or, where asked, within the host's own calls too. */
    class OwnThreadReports
    {
    public:
        void await (std::vector<std::pair<int, float>> values, bool onHostsThreadsToo = false)
        {
            const std::lock_guard<std::mutex> hold (lock);
            awaited = std::move (values);
            hostsThreadsToo = onHostsThreadsToo;
        }

        void hear (int index, float value)
        {
            if (isHostsThread && ! hostsThreadsToo.load())
                return;

            const std::lock_guard<std::mutex> hold (lock);
            awaited.erase (std::remove_if (awaited.begin(), awaited.end(), [&] (const auto& v)
                                           { return v.first == index && std::abs (v.second - value) < tolerance; }),
                           awaited.end());
        }

        bool allCame() const
        {
            const std::lock_guard<std::mutex> hold (lock);
            return awaited.empty();
        }

    private:
        mutable std::mutex lock;
        std::vector<std::pair<int, float>> awaited;
        std::atomic<bool> hostsThreadsToo { false };
    };

    /** A host's audio thread: a block every 10.7 ms, and a snapshot selected just before one when
        asked. */
    class SelectingAudioThread
    {
    public:
        SelectingAudioThread (Vst2Host& hostToRun, int snapshotParameter)
            : host (hostToRun), snapshotIndex (snapshotParameter), thread ([this] { run(); })
        {
        }

        ~SelectingAudioThread()
        {
            stopping = true;
            thread.join();
        }

        void select (int snapshot) noexcept { selectionRequested = snapshot; }

    private:
        void run()
        {
            isHostsThread = true;

            while (! stopping)
            {
                if (const auto snapshot = selectionRequested.exchange (-1); snapshot >= 0)
                    host.setParameter (snapshotIndex, normalisedSnapshot (snapshot));

                host.process (512);
                std::this_thread::sleep_for (blockTime);
            }
        }

        Vst2Host& host;
        const int snapshotIndex;
        std::atomic<int> selectionRequested { -1 };
        std::atomic<bool> stopping { false };
        std::thread thread;
    };
}

class HostedDeliberateSetTest : public HostedValueAgreementTest,
                                public ::testing::WithParamInterface<DeliberateSetCase>
{
};

TEST_P (HostedDeliberateSetTest, TheHostsSetOfTheOlderValueLandsOnceItHeardTheNewer)
{
    using OlderAndNewer::Parameter;

    // The host sets the value back so long after it heard the newer one.
    static constexpr int moments[] { 5, 20, 100 };
    const auto change = GetParam().change;
    isHostsThread = true;

    const auto base = save();
    const auto switchable = OlderAndNewer::make (base, OlderAndNewer::newerSnapshot);
    ASSERT_FALSE (switchable.isEmpty());

    const auto reports = std::make_shared<OwnThreadReports>();
    host->answerAutomationWith ([reports] (int index, float value) { reports->hear (index, value); });

    std::optional<SelectingAudioThread> audioThread;

    if (change == Change::switchOnAudioThread)
        audioThread.emplace (*host, snapshotIndex);

    const auto select = [&] (int snapshot)
    {
        if (audioThread.has_value())
        {
            audioThread->select (snapshot);
            return;
        }

        const HostThread selector ([&] { isHostsThread = true; host->setParameter (snapshotIndex, normalisedSnapshot (snapshot)); });
    };

    // Whether the plug-in told the host the values (the member which) after the host's call made
    // them the parameters': from its own thread, or within a restore, which VST 2.4 hands on.
    const auto callAndHear = [&] (double Parameter::* which, const std::function<void()>& call, bool withinTheCallToo = false)
    {
        std::vector<std::pair<int, float>> values;

        for (const auto& p : OlderAndNewer::parameters)
            values.emplace_back (p.index(), p.normalised (p.*which));

        reports->await (std::move (values), withinTheCallToo);
        call();
        return sleepUntil ([&] { return reports->allCame(); }, 2000);
    };

    const auto restoreHolding = [&] (double Parameter::* which) { restore (OlderAndNewer::make (base, OlderAndNewer::newerSnapshot, which)); };
    int roundsApart = 0;

    for (int round = 0; round < (int) std::size (moments); ++round)
    {
        auto heardNewer = false;

        switch (change)
        {
            case Change::switchOnHostsThread:
            case Change::switchOnAudioThread:
                restore (switchable);
                heardNewer = callAndHear (&Parameter::older, [&] { select (OlderAndNewer::olderSnapshot); })
                             && callAndHear (&Parameter::newer, [&] { select (OlderAndNewer::newerSnapshot); });
                break;

            case Change::restore:
                restoreHolding (&Parameter::older);
                heardNewer = callAndHear (&Parameter::newer, [&] { restoreHolding (&Parameter::newer); }, true);
                break;

            case Change::restoreTwoBack:
                restoreHolding (&Parameter::older);
                restoreHolding (&Parameter::third);
                heardNewer = callAndHear (&Parameter::newer, [&] { restoreHolding (&Parameter::newer); }, true);
                break;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (moments[round]));

        // At rest once the plug-in has told the host the value set, as it does once the host's
        // sets have stopped.
        const auto toldBack = callAndHear (&Parameter::older, [&]
        {
            for (const auto& p : OlderAndNewer::parameters)
                host->setParameter (p.index(), p.normalised (p.older));
        });

        const auto chunk = save();
        const auto record = host->getParameterRecord();
        std::vector<std::string> apart;

        for (const auto& p : OlderAndNewer::parameters)
        {
            const auto saved = OlderAndNewer::read (chunk, p);
            const auto range = ParameterTable::shared().getRange (p.index());
            const auto parameter = range.convertFrom0to1 (host->getParameter (p.index()));
            const auto recorded = range.convertFrom0to1 (record[(size_t) p.index()]);
            const auto isSetValue = [&] (std::optional<double> value)
            {
                return value.has_value() && std::abs (p.normalised (*value) - p.normalised (p.older)) < tolerance;
            };

            if (! isSetValue (parameter) || ! isSetValue (saved.stored) || ! isSetValue (recorded))
                apart.push_back ((juce::String (p.id) + ": set " + juce::String (p.older) + ", the parameter " + juce::String (parameter)
                                  + ", the selected snapshot " + (saved.stored.has_value() ? juce::String (*saved.stored) : juce::String ("none"))
                                  + ", the host's record " + juce::String (recorded)).toStdString());
        }

        if (apart.empty() && heardNewer && toldBack)
            continue;

        ++roundsApart;
        ADD_FAILURE() << "round " << round << ", set " << moments[round] << " ms after the newer value was told"
                      << (heardNewer ? "" : " (the plug-in never told the newer value)")
                      << (toldBack ? "" : " (nor told the set value back)") << ": " << joined (apart);
    }

    EXPECT_EQ (roundsApart, 0);
}

INSTANTIATE_TEST_SUITE_P (Vst2, HostedDeliberateSetTest,
                          ::testing::Values (DeliberateSetCase { Change::switchOnHostsThread, "AfterASwitchOnTheHostsThread" },
                                             DeliberateSetCase { Change::switchOnAudioThread, "AfterASwitchByAudioThreadAutomation" },
                                             DeliberateSetCase { Change::restore, "AfterARestore" },
                                             DeliberateSetCase { Change::restoreTwoBack, "OfAValueToldTwoRestoresBack" }),
                          caseName);
