#include "PresetEditorFixture.h"

#include "support/CaseName.h"
#include "support/HostReportRace.h"
#include "support/PluginTimers.h"

#include <cmath>
#include <thread>

// The plug-in tells the host of the values a restore, a snapshot push or a preset load set, once
// it has let go of the lock saves wait for. Meanwhile the host may set the same parameter: on
// another thread of its own just as the value is reported, or from inside its answer to the
// report. Its value is the one that counts, for the parameter and for what the engine plays and
// the snapshot stores, round after round. The host's record ends with what it heard or set last:
// its own value, or the plug-in's where that report crossed the set. The plug-in never tells the
// host its own value back. The editor is open.
namespace
{
    using Set = HostReportRace::Set;

    enum class Change { restore, snapshotPush, presetLoad };

    struct RaceCase
    {
        Change change;
        Set set;
        const char* name;
    };

    void PrintTo (const RaceCase& raceCase, std::ostream* stream) { *stream << raceCase.name; }

    /** The host's answers to the processor's reports, for the life of the scope. */
    class HostAnswers final : public juce::AudioProcessorListener
    {
    public:
        HostAnswers (juce::AudioProcessor& p, HostReportRace& raceToAnswer) : processor (p), race (raceToAnswer) { processor.addListener (this); }
        ~HostAnswers() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
            race.answer (index, parameter != nullptr ? parameter->convertFrom0to1 (value) : value);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    private:
        juce::AudioProcessor& processor;
        HostReportRace& race;
    };
}

class HostReportRaceTest : public PresetEditorFixture,
                           public ::testing::WithParamInterface<RaceCase>
{
protected:
    static constexpr const char* target = "seq_velo";
    static constexpr const char* before = "seq_size";
    static constexpr int rounds = 2000;

    const int targetIndex = processor.getParameterTable().indexOf (target);
    const std::array<float, 2> changeValues { 0.2f, 0.3f };
    const std::array<float, 2> beforeValues { 10.0f, 11.0f };
    const std::array<float, 3> hostValues { 0.6f, 0.7f, 0.8f };

    /** The value of the target that the engine plays and the selected snapshot stores. */
    float recorded() const
    {
        return processor.seqCtrlParams.snapshots[(size_t) processor.getCurrentSnapshot()][SeqCtrlGroup::velo].value.load();
    }

    /** The host's set as its wrapper makes it: the parameter's listeners, the host among them, hear
        of it on the setting thread, which the race takes for the set passing through. */
    void setAsHost (float value) { setParam (target, value); }

    /** The two states the rounds change to in turn, as chunks or preset files, each with another
        value of the target; a snapshot push selects snapshots 1 and 2 in turn, which hold them. */
    juce::MemoryBlock chunks[2];
    juce::File presets[2];

    void SetUp() override
    {
        // The first restore of a new instance is a full load; these restore presets.
        processor.timerCallback (Kovastrata2_freeAudioProcessor::initialLoadTimer);

        // The plug-in tells only the values a change changes: each round's changes the target and
        // a parameter told before it, whose report lets the host's other thread go.
        for (size_t i = 0; i < 2; ++i)
        {
            setAsHost (changeValues[i]);
            setParam (before, beforeValues[i]);
            processor.getStateInformation (chunks[i]);
            presets[i] = writePreset ("Race" + juce::String ((int) i) + ".zip", "Race");
        }

        for (size_t i = 0; i < 2; ++i)
        {
            processor.seqCtrlParams.setParameter (target, changeValues[i], (int) i);
            processor.seqCtrlParams.setParameter (before, beforeValues[i], (int) i);
        }

        // Snapshot 1 shows, so that the first round's push of snapshot 0 changes the values.
        setParam ("snapshot_snap", 1.0f);
        ASSERT_FLOAT_EQ (processor.getParameterByIndex (targetIndex), changeValues[1]);
    }

    /** Makes the change of one round, which reports the values it set. */
    void change (int round)
    {
        const auto i = (size_t) (round % 2);

        switch (GetParam().change)
        {
            case Change::restore:
            {
                // A preset browser's thread of the host's.
                std::thread browser ([&] { processor.setStateInformation (chunks[i].getData(), (int) chunks[i].getSize()); });
                browser.join();
                break;
            }

            case Change::snapshotPush:
                // Pushed at once; told from the hand-over timer, once the set has returned.
                setParam ("snapshot_snap", (float) i);
                processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
                break;

            case Change::presetLoad:
                EXPECT_TRUE (editor.loadPresetFile (presets[i]));
                break;
        }
    }
};

TEST_P (HostReportRaceTest, TheHostsSetDuringAReportReachesTheParameterAndTheRecordsAndIsNeverToldBack)
{
    const auto set = GetParam().set;
    HostReportRace race (targetIndex, processor.getParameterTable().indexOf (before), set, [this] (float value) { setAsHost (value); });
    const HostAnswers answers (processor, race);
    int firstDisagreement = -1, disagreements = 0, crossings = 0, firstToldBack = -1;

    // What each round's change sets the target to: a restore or a preset load the state's value;
    // a push the value the snapshot stores, which is the host's since the round that last selected
    // it.
    auto changeOf = changeValues;

    for (int round = 0; round < rounds; ++round)
    {
        const auto i = (size_t) (round % 2);
        const auto hostValue = hostValues[(size_t) (round % 3)];
        race.arm (hostValue);
        change (round);
        ASSERT_TRUE (race.waitForTheSet()) << "round " << round << ": the host's set was never made";

        // What the change handed to the message thread, so that nothing piles up; a watchdog for
        // a delivery left to the timer, not a timing.
        dispatchPendingMessages();
        const auto landed = [&] { return processor.getParameterByIndex (targetIndex) == hostValue && recorded() == hostValue; };
        runMessageLoopUntil (landed, 10000);

        // The host heard the plug-in's value last only where its report crossed the set; a set
        // made inside the answer comes after the report it answers.
        const auto record = race.getRecord();
        const auto crossed = set == Set::onAnotherThread && record == changeOf[i];
        crossings += crossed ? 1 : 0;

        if (firstToldBack < 0 && race.getReportsOfHostsValues() > 0)
            firstToldBack = round;

        if (! landed() || (record != hostValue && ! crossed))
        {
            if (disagreements++ == 0)
                firstDisagreement = round;

            ADD_FAILURE() << "round " << round << ": the host set " << hostValue << " over the plug-in's " << changeOf[i]
                          << "; the parameter holds " << processor.getParameterByIndex (targetIndex) << ", the records " << recorded()
                          << ", the host's record " << record;

            if (disagreements == 3)
                break;
        }

        if (GetParam().change == Change::snapshotPush)
            changeOf[i] = hostValue;
    }

    EXPECT_EQ (disagreements, 0) << "first at round " << firstDisagreement;

    // The plug-in's timers run on: whatever it still had to tell would reach the host now.
    const auto recordAtRest = race.getRecord();
    ASSERT_TRUE (runMessageLoopPastPluginTimers());

    EXPECT_EQ (race.getReportsOfHostsValues(), 0) << "the plug-in told the host its own values back, first in round " << firstToldBack;
    EXPECT_EQ (race.getRecord(), recordAtRest) << "the host heard of the parameter once its set was behind it";
    RecordProperty ("crossings", crossings);
}

INSTANTIATE_TEST_SUITE_P (Reports, HostReportRaceTest,
                          ::testing::Values (RaceCase { Change::restore, Set::onAnotherThread, "RestoreWithAutomation" },
                                             RaceCase { Change::restore, Set::inTheAnswer, "RestoreWithSetInAnswer" },
                                             RaceCase { Change::snapshotPush, Set::onAnotherThread, "SnapshotPushWithAutomation" },
                                             RaceCase { Change::snapshotPush, Set::inTheAnswer, "SnapshotPushWithSetInAnswer" },
                                             RaceCase { Change::presetLoad, Set::onAnotherThread, "PresetLoadWithAutomation" },
                                             RaceCase { Change::presetLoad, Set::inTheAnswer, "PresetLoadWithSetInAnswer" }),
                          caseName);
