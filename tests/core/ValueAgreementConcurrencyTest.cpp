#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/MessageLoop.h"
#include "support/WatchedProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

// A value lives in three places: the host parameter, the record the engine plays (for a value
// that lives in a snapshot, the selected snapshot's), and the host's record of what it was told.
// Whatever other threads do at the same moment (a host automating on its audio thread, a control
// on the GUI thread, a preset browser restoring), the three agree once they stop. Each test forces
// the interleaving that once left them apart.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    /** Runs call on a thread of the host's own and waits for it. */
    template <typename Call>
    void onOtherThread (Call&& call)
    {
        std::thread other (std::forward<Call> (call));
        other.join();
    }

    /** The host's record of each parameter (normalised): what it set last or was told last,
        whichever came later, and how often it was told, whichever thread told it. */
    class HostRecord final : public juce::AudioProcessorListener
    {
    public:
        explicit HostRecord (Processor& p) : processor (p)
        {
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                told[(size_t) i] = processor.getParameters()[i]->getValue();

            processor.addListener (this);
        }

        ~HostRecord() override { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised) override
        {
            told[(size_t) index] = normalised;
            ++reports[(size_t) index];

            if (onReport != nullptr)
                onReport (index);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        /** The host sets index to normalised, on another thread, and records it. */
        void set (int index, float normalised)
        {
            told[(size_t) index] = normalised;
            onOtherThread ([&] { processor.getParameters()[index]->setValue (normalised); });
        }

        float getTold (int index) const { return told[(size_t) index].load(); }
        int getReports (int index) const { return reports[(size_t) index].load(); }

        /** Called on the reporting thread after each report; set before reports may come. */
        std::function<void (int index)> onReport;

    private:
        Processor& processor;
        std::array<std::atomic<float>, ParameterTable::numParameters> told {};
        std::array<std::atomic<int>, ParameterTable::numParameters> reports {};
    };

    /** A processor made as a format's wrapper makes it, knowing which format hosts it. */
    WatchedProcessor* makeProcessorFor (juce::AudioProcessor::WrapperType wrapper)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        auto* processor = new WatchedProcessor();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    template <juce::AudioProcessor::WrapperType wrapper>
    struct ValueAgreementIn : public ::testing::Test
    {
        HostHarness host { 48000.0, 512, [] { return makeProcessorFor (wrapper); } };
        WatchedProcessor& processor = host.getProcessorAs<WatchedProcessor>();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        void set (const juce::String& id, float value) { processor.setParameterByIndex (indexOf (id), value); }
        float get (const juce::String& id) const { return processor.getParameterByIndex (indexOf (id)); }

        /** What the engine plays for id: the selected snapshot's value for one that lives there. */
        float played (const juce::String& id) const
        {
            const auto route = processor.getParameterRoute (indexOf (id));
            return (float) route.owner->load (route.position, processor.getCurrentSnapshot());
        }

        /** What snapshot stores for id. */
        float stored (const juce::String& id, int snapshot) const
        {
            const auto route = processor.getParameterRoute (indexOf (id));
            return (float) route.owner->load (route.position, snapshot);
        }

        juce::MemoryBlock save()
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            return chunk;
        }

        void restore (const juce::MemoryBlock& chunk) { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); }

        /** The hand-over timer's ticks, and the messages and the preset mark they start, as the
            message loop would run them. */
        void runMessageThreadWork (int ticks = 3)
        {
            for (int i = 0; i < ticks; ++i)
            {
                processor.timerCallback (Processor::handOverTimer);
                dispatchPendingMessages();
            }

            if (processor.juce::MultiTimer::isTimerRunning (Processor::presetModifiedTimer))
                processor.timerCallback (Processor::presetModifiedTimer);
        }

        void SetUp() override
        {
            // The first restores of a new instance are full loads; these restore presets.
            processor.timerCallback (Processor::initialLoadTimer);
        }

        void TearDown() override
        {
            processor.onValueArriving = nullptr;
            processor.onValueTaken = nullptr;
            processor.onValueAboutToBeStored = nullptr;
            processor.onValuePushed = nullptr;
        }

        /** Restores a state with the gate at a quarter of its range on another thread, and the
            message thread's work after it; returns a state with the gate at three quarters. */
        juce::MemoryBlock restoreTheGateAtAQuarter()
        {
            const auto gate = indexOf ("seq_gate");
            const auto& range = processor.getParameterTable().getRange (gate);

            processor.setParameterByIndex (gate, range.convertFrom0to1 (0.25f));
            const auto holdingQuarter = save();
            processor.setParameterByIndex (gate, range.convertFrom0to1 (0.75f));
            const auto holdingThreeQuarters = save();

            onOtherThread ([&] { restore (holdingQuarter); });
            runMessageThreadWork();
            return holdingThreeQuarters;
        }

        /** Gives every snapshot s its own value f (s) of id. */
        template <typename Value>
        void storeInEverySnapshot (const juce::String& id, Value&& f)
        {
            for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
                processor.seqCtrlParams.setParameter (id, f (s), s);
        }
    };

    /** Hosted in no format, as in a host of the processor itself. */
    using ValueAgreement = ValueAgreementIn<juce::AudioProcessor::wrapperType_Undefined>;
    /** Hosted as a VST3, whose wrapper drops what the plug-in reports while the host sets its state. */
    using ValueAgreementInVst3 = ValueAgreementIn<juce::AudioProcessor::wrapperType_VST3>;
}

//==============================================================================
// Of two threads setting one parameter at once, the one that stores into the parameter last need
// not store into the records last.
TEST_F (ValueAgreement, TwoThreadsSettingOneParameterLeaveTheRecordsWithTheParametersValue)
{
    for (const auto* id : { "seq_dir", "mod1_lfo_rate" })
    {
        SCOPED_TRACE (id);
        const auto index = indexOf (id);
        const auto range = processor.getParameterTable().getRange (index);
        std::atomic<bool> armed { true };

        // This thread's value has reached the parameter and is about to reach the records when
        // the other thread sets and stores its own, start to end.
        processor.onValueArriving = [&] (int i, float)
        {
            if (i == index && armed.exchange (false))
                onOtherThread ([&] { processor.setParameterByIndex (index, range.end); });
        };

        set (id, range.start);
        processor.onValueArriving = nullptr;

        EXPECT_EQ (get (id), range.end);
        EXPECT_EQ (played (id), range.end);
    }
}

TEST_F (ValueAgreement, ADeliveryWhileAnotherThreadKeepsSettingEndsAndTheNextTickSettlesIt)
{
    const auto index = indexOf ("mod1_lfo_rate");
    const auto thisThread = std::this_thread::get_id();
    int arrivalsHere = 0;
    float next = 0.0f;

    // Each time this thread hands on a value, the other thread sets a new one.
    processor.onValueArriving = [&] (int i, float)
    {
        if (i != index || std::this_thread::get_id() != thisThread || arrivalsHere++ > 50)
            return;

        next += 0.01f;
        onOtherThread ([&] { processor.setParameterByIndex (index, next); });
    };

    set ("mod1_lfo_rate", 0.9f);
    processor.onValueArriving = nullptr;

    EXPECT_LE (arrivalsHere, 8) << "the set waited for the other thread to stop";
    EXPECT_FLOAT_EQ (get ("mod1_lfo_rate"), next);

    runMessageThreadWork (1);
    EXPECT_FLOAT_EQ (played ("mod1_lfo_rate"), next);
}

//==============================================================================
// A value set for later is told to the host even when a report on another thread takes its mark
// before the value is stored.
TEST_F (ValueAgreement, AValueSetForLaterIsToldEvenIfAReportRanBetweenItsMarkAndItsStore)
{
    const auto index = indexOf ("seq_velo");
    set ("seq_velo", 0.25f);

    HostRecord hostRecord (processor);
    processor.onValueAboutToBeStored = [&] (int i)
    {
        if (i == index)
            onOtherThread ([&] { processor.tellHostOfLaterValues(); });
    };

    processor.setParameterByIndex (index, 0.75f, Processor::HostNotice::later);
    processor.onValueAboutToBeStored = nullptr;
    processor.tellHostOfLaterValues();

    EXPECT_FLOAT_EQ (hostRecord.getTold (index), 0.75f);
}

//==============================================================================
// A report ends while the host keeps setting the value it reports, faster than it answers.
TEST_F (ValueAgreement, AReportEndsWhileTheHostKeepsSettingTheReportedValue)
{
    const auto index = indexOf ("seq_velo");
    HostRecord hostRecord (processor);
    std::atomic<int> setsLeft { 200 };

    // Each answer of the host's: its automation has set the value again meanwhile (a host's own
    // value, which it needs no report of).
    hostRecord.onReport = [&] (int i)
    {
        if (i != index || setsLeft.fetch_sub (1) <= 0)
            return;

        hostRecord.set (index, (float) (setsLeft.load() % 100) / 100.0f);
    };

    // A change of the default 0.5: a value left as it was is not told.
    processor.setParameterByIndex (index, 0.8f, Processor::HostNotice::later);
    processor.tellHostOfLaterValues();

    EXPECT_GT (hostRecord.getReports (index), 0);
    EXPECT_LT (hostRecord.getReports (index), 20) << "the report went on for as long as the host set the value";

    setsLeft = 0;
    runMessageThreadWork();

    EXPECT_FLOAT_EQ (hostRecord.getTold (index), processor.getParameters()[index]->getValue());
    EXPECT_FLOAT_EQ (played ("seq_velo"), get ("seq_velo"));
}

//==============================================================================
// A restore leaves every value that lives in a snapshot as the selected snapshot stores it, and a
// value another thread sets meanwhile lands in the parameter and the records, or in neither.
namespace
{
    /** The moment of a restore at which another thread sets seq_dir: as the restore hands on
        the value of id to the records, before or after it is taken. */
    struct Moment
    {
        const char* id;
        bool afterTaken;
    };
}

TEST_F (ValueAgreement, AValueSetOnAnotherThreadWhileARestoreRunsLandsInTheParameterAndTheRecordsOrNeither)
{
    // The state: snapshot 2 selected, its seq_dir 1; the parameter seq_dir shows it.
    set ("snapshot_snap", 2.0f);
    set ("seq_dir", 1.0f);
    set ("seq_gate", 0.3f);
    const auto state = save();

    const Moment moments[] { { "snapshot_snap", false }, { "snapshot_snap", true }, { "seq_gate", true },
                             { "seq_dir", false }, { "seq_dir", true }, { "seq_mode", true },
                             { "rnd_button10", true } };

    for (const auto& moment : moments)
    {
        SCOPED_TRACE (juce::String (moment.id) + (moment.afterTaken ? " taken" : " arriving"));
        set ("snapshot_snap", 0.0f);
        set ("seq_dir", 4.0f);

        std::atomic<bool> armed { true };
        const auto watched = indexOf (moment.id);
        const auto hostSets = [&] (int i, float)
        {
            if (i == watched && armed.exchange (false))
                onOtherThread ([&] { set ("seq_dir", 3.0f); });
        };

        (moment.afterTaken ? processor.onValueTaken : processor.onValueArriving) = hostSets;
        onOtherThread ([&] { restore (state); });
        processor.onValueTaken = nullptr;
        processor.onValueArriving = nullptr;
        runMessageThreadWork();

        EXPECT_FALSE (armed.load());
        EXPECT_EQ (processor.getCurrentSnapshot(), 2);
        EXPECT_EQ (get ("seq_dir"), played ("seq_dir"));
        EXPECT_EQ (get ("seq_gate"), played ("seq_gate"));
    }
}

namespace
{
    /** The state's document, changed by edit, as a chunk. */
    template <typename Edit>
    juce::MemoryBlock edited (const juce::MemoryBlock& chunk, Edit&& edit)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        edit (*xml);
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }
}

TEST_F (ValueAgreement, ARestoreShowsTheValuesTheSelectedSnapshotStoresWithoutMarkingThePreset)
{
    // Saved while a push was on its way: snapshot 4 selected, the parameters still snapshot 0's.
    processor.seqCtrlParams.setParameter ("seq_dir", 2.0, 4);
    processor.seqCtrlParams.setParameter ("seq_velo", 0.8, 4);
    processor.hexaParams.setParameter ("hexa_pitch1", 7.0f, 4);
    processor.setPresetName ("Saved");
    const auto state = edited (save(), [] (juce::XmlElement& xml) { xml.setAttribute ("snapshot_snap", 4.0); });

    // A push asked for before the restore is no longer needed once it has run.
    onOtherThread ([&] { set ("snapshot_snap", 9.0f); });
    onOtherThread ([&] { restore (state); });
    runMessageThreadWork();

    EXPECT_EQ (processor.getCurrentSnapshot(), 4);

    for (const auto* id : { "seq_dir", "seq_velo", "hexa_pitch1" })
        EXPECT_EQ (get (id), played (id)) << id;

    EXPECT_FLOAT_EQ (get ("seq_dir"), 2.0f);
    EXPECT_FLOAT_EQ (get ("seq_velo"), 0.8f);
    EXPECT_FLOAT_EQ (get ("hexa_pitch1"), 7.0f);
    EXPECT_EQ (processor.getPresetName(), "Saved");
}

TEST_F (ValueAgreement, AStateWithoutSnapshotsStoresItsValuesIntoTheSnapshotItSelectsAlone)
{
    const auto state = edited (save(), [] (juce::XmlElement& xml)
    {
        xml.deleteAllChildElementsWithTagName ("SeqCtrl_Snapshot");
        xml.deleteAllChildElementsWithTagName ("Hexa_Snapshot");
        xml.setAttribute ("snapshot_snap", 1.0);
        xml.setAttribute ("seq_dir", 3.0);
    });

    set ("snapshot_snap", 5.0f);
    set ("seq_dir", 2.0f);
    onOtherThread ([&] { restore (state); });
    runMessageThreadWork();

    EXPECT_EQ (processor.getCurrentSnapshot(), 1);
    EXPECT_FLOAT_EQ (get ("seq_dir"), 3.0f);
    EXPECT_FLOAT_EQ (stored ("seq_dir", 1), 3.0f);
    EXPECT_FLOAT_EQ (stored ("seq_dir", 5), 2.0f);
}

//==============================================================================
// A set on the audio thread that chose the snapshot selected before a restore selects another, and
// stores only after the restore has begun: every snapshot the restore does not select holds the
// document's values, and the set lands in the selected snapshot and its parameter, or neither.
namespace
{
    /** Waits for done on a thread that need not be the message thread, for at most about
        maxMilliseconds; returns done(). */
    template <typename Condition>
    bool spinUntil (Condition&& done, juce::uint32 maxMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + maxMilliseconds;

        while (! done() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();

        return done();
    }

    /** Waits for done, for at most a moment. */
    template <typename Condition>
    void waitAMomentFor (Condition&& done)
    {
        spinUntil (std::forward<Condition> (done), 200);
    }

    float shuffleOf (int snapshot) { return 0.05f + 0.07f * (float) snapshot; }
}

TEST_F (ValueAgreement, ASetThatChoseTheSnapshotARestoreUnselectsStoresNothingIntoItAfterTheRestore)
{
    // The document: snapshot 5 selected, each snapshot with a shuffle of its own.
    storeInEverySnapshot ("seq_shuffle", [] (int s) { return shuffleOf (s); });
    set ("snapshot_snap", 5.0f);
    const auto state = save();

    set ("snapshot_snap", 2.0f);
    storeInEverySnapshot ("seq_shuffle", [] (int) { return 0.5; });
    runMessageThreadWork();

    const auto index = indexOf ("seq_shuffle");
    std::atomic<bool> armed { true }, restored { false };
    std::thread browser;

    // The host's set has chosen snapshot 2 and is about to store when the restore starts; it
    // stores once the restore has run as far as it can meanwhile.
    processor.onValueArriving = [&] (int i, float)
    {
        if (i != index || ! armed.exchange (false))
            return;

        browser = std::thread ([&] { restore (state); restored = true; });
        waitAMomentFor ([&] { return restored.load(); });
    };

    onOtherThread ([&] { set ("seq_shuffle", 0.95f); });
    browser.join();
    processor.onValueArriving = nullptr;
    runMessageThreadWork();

    EXPECT_EQ (processor.getCurrentSnapshot(), 5);

    for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
    {
        if (s != 5)
        {
            EXPECT_FLOAT_EQ (stored ("seq_shuffle", s), shuffleOf (s)) << "snapshot " << s + 1;
        }
    }

    EXPECT_EQ (get ("seq_shuffle"), played ("seq_shuffle"));
    EXPECT_TRUE (juce::approximatelyEqual (played ("seq_shuffle"), shuffleOf (5)) || juce::approximatelyEqual (played ("seq_shuffle"), 0.95f));
}

TEST_F (ValueAgreement, RestoresWhileTheAudioThreadSetsAValueChangeNoSnapshotTheyDoNotSelectButFromTheDocument)
{
    // Two documents, each selecting another snapshot, with the same shuffles elsewhere.
    storeInEverySnapshot ("seq_shuffle", [] (int s) { return shuffleOf (s); });
    set ("snapshot_snap", 3.0f);
    const auto selectsThree = save();
    set ("snapshot_snap", 8.0f);
    const auto selectsEight = save();

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::Random random (11);

        while (! done)
            processor.getParameters()[indexOf ("seq_shuffle")]->setValue (0.9f + 0.1f * random.nextFloat());
    });

    const juce::ScopeGuard stopAudio { [&]
    {
        done = true;
        audio.join();
    } };

    for (int round = 0; round < 200; ++round)
    {
        const auto selected = round % 2 == 0 ? 3 : 8;
        restore (selected == 3 ? selectsThree : selectsEight);

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        {
            if (s != selected)
            {
                ASSERT_FLOAT_EQ (stored ("seq_shuffle", s), shuffleOf (s)) << "round " << round << ", snapshot " << s + 1;
            }
        }
    }
}

//==============================================================================
// A push of the selected snapshot on the message thread, overtaken by the host's audio thread
// selecting another snapshot and setting a value for it: as if one had happened after the other,
// the pushed snapshot keeps its own values and the newly selected one holds the host's.
namespace
{
    enum class HostTurn
    {
        atTheFirstPushedValue,       // selects and sets, whole, as the push writes its first value
        aroundThePushedShuffle       // selects and sets as the push is about to write the shuffle,
                                     // and looks at the parameter again only once it has
    };

    struct OvertakenPush
    {
        HostTurn turn;
        const char* name;
    };
}

TEST_F (ValueAgreement, APushOvertakenByTheHostsSelectionWritesIntoNoSnapshot)
{
    const auto shuffle = indexOf ("seq_shuffle");
    constexpr int pushed = 4, hostSelects = 9;
    constexpr float hostValue = 0.93f;

    for (const auto& c : { OvertakenPush { HostTurn::atTheFirstPushedValue, "at the first pushed value" },
                           OvertakenPush { HostTurn::aroundThePushedShuffle, "around the pushed shuffle" } })
    {
        SCOPED_TRACE (c.name);
        set ("snapshot_snap", 0.0f);
        storeInEverySnapshot ("seq_shuffle", [] (int s) { return shuffleOf (s); });
        runMessageThreadWork();

        std::atomic<bool> armed { true }, hostStored { false }, shufflePushed { false };
        std::thread hostThread;

        const auto hostSelectsAndSets = [&]
        {
            set ("snapshot_snap", (float) hostSelects);
            set ("seq_shuffle", hostValue);
        };

        // The host's set has stored its value; it looks at the parameter again only once the push
        // has written the shuffle (the push's next value is under way then).
        processor.onValueTaken = [&] (int i, float)
        {
            if (i == shuffle && c.turn == HostTurn::aroundThePushedShuffle && ! hostStored.exchange (true))
                waitAMomentFor ([&] { return shufflePushed.load(); });
        };

        processor.onValueAboutToBeStored = [&] (int i)
        {
            if (std::this_thread::get_id() == hostThread.get_id())
                return;

            if (hostStored && i > shuffle)
                shufflePushed = true;

            const auto isTurn = c.turn == HostTurn::atTheFirstPushedValue ? true : i == shuffle;

            if (! isTurn || ! armed.exchange (false))
                return;

            if (c.turn == HostTurn::atTheFirstPushedValue)
            {
                onOtherThread (hostSelectsAndSets);
                return;
            }

            hostThread = std::thread (hostSelectsAndSets);
            waitAMomentFor ([&] { return hostStored.load(); });
        };

        set ("snapshot_snap", (float) pushed);
        processor.onValueAboutToBeStored = nullptr;

        if (hostThread.joinable())
            hostThread.join();

        processor.onValueTaken = nullptr;
        runMessageThreadWork();

        EXPECT_FALSE (armed.load());
        EXPECT_EQ (processor.getCurrentSnapshot(), hostSelects);
        EXPECT_FLOAT_EQ (stored ("seq_shuffle", pushed), shuffleOf (pushed));
        EXPECT_FLOAT_EQ (stored ("seq_shuffle", hostSelects), hostValue);
        EXPECT_FLOAT_EQ (get ("seq_shuffle"), hostValue);
    }
}

//==============================================================================
// A document whose snapshot number is not a whole number selects the snapshot the parameter reads
// it as, and its values are that snapshot's.
TEST_F (ValueAgreement, AFractionalSnapshotNumberRestoresTheValuesOfTheSnapshotItSelects)
{
    storeInEverySnapshot ("seq_shuffle", [] (int s) { return shuffleOf (s); });
    const auto base = save();

    for (const auto& [number, selects] : { std::pair { 5.7, 6 }, std::pair { 10.6, 11 }, std::pair { 3.2, 3 } })
    {
        SCOPED_TRACE (number);
        set ("snapshot_snap", 0.0f);
        onOtherThread ([&] { restore (edited (base, [number = number] (juce::XmlElement& xml) { xml.setAttribute ("snapshot_snap", number); })); });
        runMessageThreadWork();

        EXPECT_EQ (processor.getCurrentSnapshot(), selects);
        EXPECT_FLOAT_EQ (get ("seq_shuffle"), shuffleOf (selects));
        EXPECT_EQ (get ("seq_shuffle"), played ("seq_shuffle"));
    }
}

//==============================================================================
// A restore on a host's thread tells the host of its values itself, within the host's call: the
// timer ticking on the plug-in's message thread meanwhile leaves them alone. Reported from there,
// a VST 2.4 or VST3 host would hear of them only from a later block, after the restore returned,
// and after a set the host made right after it.
TEST_F (ValueAgreement, ARestoreTellsItsValuesOnItsOwnThreadWhileTheTimerTicks)
{
    const auto gate = indexOf ("seq_gate");
    const auto& range = processor.getParameterTable().getRange (gate);
    processor.setParameterByIndex (gate, range.convertFrom0to1 (0.25f));
    const auto chunk = save();
    processor.setParameterByIndex (gate, range.convertFrom0to1 (0.75f));
    runMessageThreadWork();

    HostRecord hostRecord (processor);
    std::atomic<std::thread::id> restoringThread {};
    std::atomic<int> toldElsewhere { 0 };
    hostRecord.onReport = [&] (int i)
    {
        if (i == gate && std::this_thread::get_id() != restoringThread.load())
            ++toldElsewhere;
    };

    std::atomic<bool> ticked { false };
    processor.onValueTaken = [&] (int i, float)
    {
        if (i == gate && ! ticked.exchange (true))
            onOtherThread ([&] { processor.timerCallback (Processor::handOverTimer); });
    };

    onOtherThread ([&]
    {
        restoringThread = std::this_thread::get_id();
        restore (chunk);
    });

    processor.onValueTaken = nullptr;
    hostRecord.onReport = nullptr;

    ASSERT_TRUE (ticked.load());
    EXPECT_FLOAT_EQ (hostRecord.getTold (gate), 0.25f);
    EXPECT_EQ (toldElsewhere.load(), 0) << "the restored value was told from another thread";
}

//==============================================================================
// A set of the host's is never told back to it, whatever came before it and however long the
// plug-in runs after: not after a report of a value of the plug-in's own, not after a push or a
// restore, not while the host keeps setting, and not where the parameter takes a value between two
// of its steps on the nearer step. The parameter and the records hold what the host set.
TEST_F (ValueAgreement, AHostsSetIsNeverToldBack)
{
    struct Before
    {
        const char* name;
        std::function<void (int index)> run;
    };

    const auto selectOnHostThread = [this] (int snapshot) { onOtherThread ([&] { set ("snapshot_snap", (float) snapshot); }); };
    storeInEverySnapshot ("seq_gate", [] (int s) { return 0.1f + 0.05f * (float) s; });
    storeInEverySnapshot ("seq_pshift", [] (int s) { return (float) s; });

    const Before befores[] {
        { "nothing", [] (int) {} },
        { "a report of a value of the plug-in's own", [this] (int index)
          {
              const auto& range = processor.getParameterTable().getRange (index);
              processor.setParameterByIndex (index, range.convertFrom0to1 (0.25f), Processor::HostNotice::later);
              onOtherThread ([&] { processor.tellHostOfLaterValues(); });
          } },
        { "a snapshot pushed", [&] (int) { selectOnHostThread (3); runMessageThreadWork(); } },
        { "a restore", [this] (int) { const auto chunk = save(); onOtherThread ([&] { restore (chunk); }); } },
    };

    for (const auto* id : { "seq_gate", "mod1_lfo_rate", "seq_pshift" })
    {
        const auto index = indexOf (id);
        const auto& range = processor.getParameterTable().getRange (index);

        for (const auto& before : befores)
        {
            SCOPED_TRACE (juce::String (id) + " after " + before.name);
            before.run (index);
            runMessageThreadWork();

            HostRecord hostRecord (processor);

            // Between two steps for a stepped parameter (Pitch Shift 3.4 semitones): it holds 3.
            const auto set = range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (0.5f)) + 0.4f * range.interval);
            hostRecord.set (index, set);

            for (int tick = 0; tick < 30; ++tick)
            {
                if (tick < 10)
                    hostRecord.set (index, tick % 2 == 0 ? 0.6f : set);

                runMessageThreadWork (1);
            }

            EXPECT_EQ (hostRecord.getReports (index), 0) << "the host heard its own set back";
            EXPECT_FLOAT_EQ (get (id), processor.valueAsTaken (index, range.convertFrom0to1 (set))) << "the host's last set did not land";
            EXPECT_FLOAT_EQ (played (id), get (id));
        }
    }
}

//==============================================================================
// The plug-in told the host a value, then a change of its own replaced it (a snapshot pushed by the
// host's selection, or a restore). The host's set of the older value is its own, and lands at once,
// before or after the host heard the newer: in the parameter, the selected snapshot and what the
// engine plays; and the host does not hear it back.
TEST_F (ValueAgreement, AHostsSetOfTheValueToldBeforeAChangeOfThePlugInsLands)
{
    const auto gate = indexOf ("seq_gate");
    const auto normalisedOf = [&] (float value) { return processor.getParameterTable().getRange (gate).convertTo0to1 (value); };
    const auto hostSelects = [&] (int snapshot) { onOtherThread ([&] { set ("snapshot_snap", (float) snapshot); }); };
    storeInEverySnapshot ("seq_gate", [] (int s) { return 0.1f + 0.05f * (float) s; });
    const auto a = stored ("seq_gate", 0);

    for (const auto* change : { "a snapshot push", "a restore" })
    {
        for (const auto heardFirst : { true, false })
        {
            SCOPED_TRACE (juce::String (change) + (heardFirst ? ", heard" : ", not heard yet"));
            storeInEverySnapshot ("seq_gate", [] (int s) { return 0.1f + 0.05f * (float) s; });
            const auto b = stored ("seq_gate", 1);
            HostRecord hostRecord (processor);

            if (juce::String (change) == "a snapshot push")
            {
                hostSelects (0);
                runMessageThreadWork();
                ASSERT_FLOAT_EQ (hostRecord.getTold (gate), normalisedOf (a));

                // Selected on the message thread, the snapshot is pushed at once and told from
                // the next tick.
                if (heardFirst)
                {
                    hostSelects (1);
                    runMessageThreadWork();
                }
                else
                {
                    set ("snapshot_snap", 1.0f);
                }
            }
            else
            {
                set ("snapshot_snap", 1.0f);
                processor.seqCtrlParams.setParameter ("seq_gate", a, 1);
                set ("seq_gate", a);
                const auto holdingA = save();
                processor.seqCtrlParams.setParameter ("seq_gate", b, 1);
                set ("seq_gate", b);
                const auto holdingB = save();

                onOtherThread ([&] { restore (holdingA); });
                runMessageThreadWork();
                ASSERT_FLOAT_EQ (hostRecord.getTold (gate), normalisedOf (a));
                onOtherThread ([&] { restore (holdingB); });

                if (heardFirst)
                    runMessageThreadWork();
            }

            ASSERT_FLOAT_EQ (get ("seq_gate"), b);
            const auto reports = hostRecord.getReports (gate);

            hostRecord.set (gate, normalisedOf (a));
            EXPECT_FLOAT_EQ (get ("seq_gate"), a) << "the host's set was dropped";
            runMessageThreadWork();
            EXPECT_FLOAT_EQ (get ("seq_gate"), a);
            EXPECT_FLOAT_EQ (stored ("seq_gate", 1), a);
            EXPECT_FLOAT_EQ (played ("seq_gate"), a);
            EXPECT_FLOAT_EQ (hostRecord.getTold (gate), normalisedOf (a));
            EXPECT_EQ (hostRecord.getReports (gate), reports) << "the host heard its own set back";
        }
    }
}

// JUCE's VST3 wrapper drops what a restore reports within the host's state call (the host reads
// the values back after it): the host's set of the value it had before the restore lands all the
// same, right after the restore.
TEST_F (ValueAgreementInVst3, TheHostsSetOfTheValueBeforeARestoreLandsRightAfterIt)
{
    const auto gate = indexOf ("seq_gate");
    auto* parameter = processor.getParameters()[gate];
    const auto& range = processor.getParameterTable().getRange (gate);

    const auto holdingThreeQuarters = restoreTheGateAtAQuarter();
    onOtherThread ([&] { restore (holdingThreeQuarters); });
    ASSERT_FLOAT_EQ (parameter->getValue(), 0.75f);

    HostRecord hostRecord (processor);
    hostRecord.set (gate, 0.25f);
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.25f) << "the host's own set was taken for an echo";
    runMessageThreadWork();
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (played ("seq_gate"), range.convertFrom0to1 (0.25f));
    EXPECT_EQ (hostRecord.getReports (gate), 0);
}

//==============================================================================
// A restore crosses a report: the plug-in tells the host a value it read before the restore began,
// and while the host answers, its browser thread restores a state. A format's wrapper (JUCE's VST3)
// then sets the reported value back into the parameter, within its answer, as it differs from the
// one there now. That echo of the report under way is the one set of the host's the plug-in
// drops: the restore holds, and the host hears the restored value after the older one.
TEST_F (ValueAgreement, AReportThatARestoreCrossesPutsNoOlderValueBackAndIsFollowedByTheRestoredOne)
{
    for (const auto* id : { "seq_gate", "mod1_lfo_rate" })
    {
        SCOPED_TRACE (id);
        const auto index = indexOf (id);
        auto* parameter = processor.getParameters()[index];
        const auto& range = processor.getParameterTable().getRange (index);

        processor.setParameterByIndex (index, range.convertFrom0to1 (0.25f));
        const auto chunk = save();
        processor.setParameterByIndex (index, range.convertFrom0to1 (0.75f), Processor::HostNotice::later);

        HostRecord hostRecord (processor);
        bool crossed = false;

        hostRecord.onReport = [&] (int i)
        {
            if (i != index || std::exchange (crossed, true))
                return;

            onOtherThread ([&] { restore (chunk); });

            // The wrapper's side of the report: the parameter no longer holds what was told.
            if (parameter->getValue() != 0.75f)
                parameter->setValueNotifyingHost (0.75f);
        };

        processor.tellHostOfLaterValues();
        ASSERT_TRUE (crossed);
        hostRecord.onReport = nullptr;
        runMessageThreadWork();

        EXPECT_FLOAT_EQ (parameter->getValue(), 0.25f);
        EXPECT_FLOAT_EQ (hostRecord.getTold (index), 0.25f);
        EXPECT_FLOAT_EQ (played (id), range.convertFrom0to1 (0.25f));
    }
}

//==============================================================================
// The host selects a snapshot off the message thread, which the hand-over timer's next tick pushes,
// and before that push sets a value that lives in the snapshot (Qtractor applies a session's lanes
// so, the Snapshot first). The push leaves the host's value alone: it stays in the parameter and the
// snapshot, and the host never hears it back; also where the push comes to the parameter as the
// host sets it, or while the host's set is still on its way into the records. A copy into the
// selected snapshot that crosses such a set came after it: the parameter, the snapshot and the
// host's record end with the copied value.
namespace
{
    /** Waits for done; the bound only ends a hang. */
    template <typename Condition>
    bool waitOnOtherThreadFor (Condition&& done)
    {
        return spinUntil (std::forward<Condition> (done), 20000);
    }

    enum class HostSets
    {
        beforeThePush,
        asThePushComesToIt,
        whileThePushPassesItsDelivery,
        whileACopyPassesItsDelivery
    };
}

TEST_F (ValueAgreement, APushLeavesAloneTheHostsSetMadeAfterTheSelectionItFollows)
{
    struct Case
    {
        HostSets when;
        const char* name;
    };

    constexpr int selected = 7;
    const auto velo = indexOf ("seq_velo");

    for (const auto* id : { "seq_gate", "seq_pshift" })
    {
        for (const auto& c : { Case { HostSets::beforeThePush, "before the push" },
                               Case { HostSets::asThePushComesToIt, "as the push comes to it" },
                               Case { HostSets::whileThePushPassesItsDelivery, "while the push passes its delivery" },
                               Case { HostSets::whileACopyPassesItsDelivery, "while a copy passes its delivery" } })
        {
            SCOPED_TRACE (juce::String (id) + ", the host sets " + c.name);
            const auto index = indexOf (id);
            const auto& range = processor.getParameterTable().getRange (index);

            set ("snapshot_snap", 0.0f);
            storeInEverySnapshot (id, [&] (int s) { return range.convertFrom0to1 (0.1f + 0.05f * (float) s); });
            storeInEverySnapshot ("seq_velo", [] (int s) { return 0.2f + 0.05f * (float) s; });
            runMessageThreadWork();

            // Between two steps for a stepped parameter (Pitch Shift 3.4 semitones): it holds 3.
            const auto hostValue = range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (0.9f)) - 0.6f * range.interval);
            const auto taken = processor.valueAsTaken (index, range.convertFrom0to1 (hostValue));
            HostRecord hostRecord (processor);
            std::atomic<bool> inDelivery { false }, passed { false };
            std::thread hostThread;
            auto reportsBeforeTheCopy = 0;

            const auto hostSetsBlockedInDelivery = [&]
            {
                processor.onValueArriving = [&] (int i, float)
                {
                    if (i != index || inDelivery.exchange (true))
                        return;

                    waitOnOtherThreadFor ([&] { return passed.load(); });
                };

                processor.onValuePushed = [&] (int i) { passed = passed || i == index; };
                hostThread = std::thread ([&] { processor.getParameters()[index]->setValue (hostValue); });
                ASSERT_TRUE (waitOnOtherThreadFor ([&] { return inDelivery.load(); }));
            };

            onOtherThread ([&] { set ("snapshot_snap", (float) selected); });

            switch (c.when)
            {
                case HostSets::beforeThePush:
                    onOtherThread ([&] { processor.getParameters()[index]->setValue (hostValue); });
                    break;

                case HostSets::asThePushComesToIt:
                    processor.onValueAboutToBeStored = [&] (int i)
                    {
                        if (i == index && ! inDelivery.exchange (true))
                            onOtherThread ([&] { processor.getParameters()[index]->setValue (hostValue); });
                    };
                    break;

                case HostSets::whileThePushPassesItsDelivery:
                    hostSetsBlockedInDelivery();
                    break;

                case HostSets::whileACopyPassesItsDelivery:
                    runMessageThreadWork();
                    reportsBeforeTheCopy = hostRecord.getReports (index);
                    hostSetsBlockedInDelivery();
                    processor.copySnapshotData (2, selected);
                    break;
            }

            runMessageThreadWork (1);

            if (hostThread.joinable())
                hostThread.join();

            processor.onValueAboutToBeStored = nullptr;
            processor.onValueArriving = nullptr;
            processor.onValuePushed = nullptr;
            runMessageThreadWork();

            ASSERT_EQ (processor.getCurrentSnapshot(), selected);

            if (c.when == HostSets::whileACopyPassesItsDelivery)
            {
                const auto copied = processor.valueAsTaken (index, stored (id, 2));
                EXPECT_EQ (hostRecord.getReports (index), reportsBeforeTheCopy + 1);
                EXPECT_FLOAT_EQ (hostRecord.getTold (index), range.convertTo0to1 (copied));
                EXPECT_FLOAT_EQ (get (id), copied);
                EXPECT_FLOAT_EQ (stored (id, selected), copied);
            }
            else
            {
                EXPECT_EQ (hostRecord.getReports (index), 0) << "the host heard its own set back";
                EXPECT_FLOAT_EQ (get (id), taken) << "the host's set did not hold";
                EXPECT_FLOAT_EQ (stored (id, selected), taken);
                EXPECT_FLOAT_EQ (played (id), taken);
            }

            // The push came: it brought the snapshot's other values, and the host heard them.
            const auto veloOfSelected = stored ("seq_velo", c.when == HostSets::whileACopyPassesItsDelivery ? 2 : selected);
            EXPECT_FLOAT_EQ (get ("seq_velo"), veloOfSelected);
            EXPECT_FLOAT_EQ (hostRecord.getTold (velo), processor.getParameters()[velo]->getValue());
        }
    }
}

//==============================================================================
// A change of the plug-in's own tells the host of the values it changes, once each, and of no
// other: a host writes each report into its lane, and may take one as an edit of the session. The
// host's record ends with every value. The snapshots 0 and 1 differ in three values.
TEST_F (ValueAgreement, AChangeTellsTheHostOfTheValuesItChangesAlone)
{
    struct Change
    {
        const char* name;
        std::function<void()> run;
        bool hostSelects = false;
    };

    const auto snapshot = indexOf ("snapshot_snap");
    set ("snapshot_snap", 0.0f);
    processor.seqCtrlParams.setParameter ("seq_gate", 0.9f, 1);
    processor.seqCtrlParams.setParameter ("seq_velo", 0.1f, 1);
    processor.seqCtrlParams.setParameter ("seq_pshift", 5.0f, 1);
    runMessageThreadWork();
    const auto holdingSnapshot0 = save();
    std::unique_ptr<HostRecord> hostRecord;

    const Change changes[] {
        { "a switch the host selects", [&] { hostRecord->set (snapshot, 1.0f / 11.0f); }, true },
        { "a switch the editor makes", [&]
          {
              const Processor::UserEdit edit (&processor, snapshot, Processor::UserEdit::Step::begins);
              set ("snapshot_snap", 0.0f);
          } },
        { "a copy into the selected snapshot", [&] { processor.copySnapshotData (1, 0); } },
        { "Undo", [&] { processor.undo(); } },
        { "Redo", [&] { processor.redo(); } },
        { "a restore", [&] { onOtherThread ([&] { restore (holdingSnapshot0); }); } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        runMessageThreadWork();
        std::vector<float> before;

        for (auto* parameter : processor.getParameters())
            before.push_back (parameter->getValue());

        hostRecord = std::make_unique<HostRecord> (processor);
        change.run();
        runMessageThreadWork();

        auto changed = 0;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto value = processor.getParameters()[i]->getValue();
            const auto isChange = value != before[(size_t) i] && ! (change.hostSelects && i == snapshot);
            changed += isChange ? 1 : 0;

            EXPECT_EQ (hostRecord->getReports (i), isChange ? 1 : 0) << processor.getParameterTable().getId (i);
            EXPECT_FLOAT_EQ (hostRecord->getTold (i), value) << processor.getParameterTable().getId (i);
        }

        EXPECT_GE (changed, 3);
        EXPECT_LE (changed, 4);
    }
}

//==============================================================================
// A format's wrapper keeps a value the plug-in reports on a thread the host does not know until the
// host's next call. The plug-in reads the value a moment before the wrapper keeps it: a host's set
// of that parameter in between finds nothing waiting to end. As the wrapper tells the host, the
// parameter says it holds the host's own set, and the wrapper keeps the older value to itself; a
// report no set crossed is told.
TEST_F (ValueAgreement, AReportThatTheHostsSetCrossesIsKnownAsTheHostsValueWhenTheWrapperTellsIt)
{
    const auto velo = indexOf ("seq_velo");
    const auto gate = indexOf ("seq_gate");
    HostRecord hostRecord (processor);
    std::vector<int> toldByTheWrapper;

    // The wrapper's side: the report is kept, and the host sets the reported parameter just then.
    hostRecord.onReport = [&] (int i)
    {
        if (i == velo)
            onOtherThread ([&] { processor.getParameters()[velo]->setValue (0.9f); });
    };

    set ("snapshot_snap", 0.0f);
    processor.setParameterByIndex (velo, 0.3f, Processor::HostNotice::later);
    processor.setParameterByIndex (gate, 0.3f, Processor::HostNotice::later);
    onOtherThread ([&] { processor.tellHostOfLaterValues(); });
    hostRecord.onReport = nullptr;

    // The wrapper tells the host from its next call.
    for (const auto i : { velo, gate })
        if (! processor.holdsHostsOwnValue (i))
            toldByTheWrapper.push_back (i);

    EXPECT_EQ (toldByTheWrapper, std::vector<int> { gate });
    EXPECT_FLOAT_EQ (get ("seq_velo"), 0.9f);
    EXPECT_FLOAT_EQ (played ("seq_velo"), 0.9f);

    // A value the plug-in tells at once is its own as well: a MIDI key's transpose, made on the
    // plug-in's own thread, waits in the wrapper like a pushed one.
    set ("fx_tp", 5.0f);
    EXPECT_FALSE (processor.holdsHostsOwnValue (indexOf ("fx_tp")));
}

//==============================================================================
// A host's set goes into the snapshot that was selected when the host made it, and into no other,
// however late its delivery comes after the selections and pushes that follow it.
namespace
{
    enum class Held
    {
        beforeItsStore,
        afterItsStore
    };

    struct LateStep
    {
        const char* name;
        std::vector<int> selections; // -1: a push from the hand-over timer
    };
}

TEST_F (ValueAgreement, AHostsSetLandsInTheSnapshotSelectedWhenItWasMadeHoweverLateItsDelivery)
{
    constexpr int made = 2, other = 0;
    const auto velo = indexOf ("seq_velo");
    const LateStep steps[] {
        { "nothing", {} },
        { "the selection's push", { -1 } },
        { "another selection", { other } },
        { "another selection and its push", { other, -1 } },
        { "another selection and back", { other, made } },
        { "another selection, its push and back", { other, -1, made } },
        { "another selection, its push, back and its push", { other, -1, made, -1 } },
        { "another selection, back and a push", { other, made, -1 } },
    };

    for (const auto held : { Held::beforeItsStore, Held::afterItsStore })
    {
        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (held == Held::beforeItsStore ? "held before its store, " : "held after its store, ") + step.name);
            set ("snapshot_snap", (float) other);
            storeInEverySnapshot ("seq_velo", [] (int s) { return 0.2f + 0.05f * (float) s; });
            runMessageThreadWork();

            HostRecord hostRecord (processor);
            std::atomic<bool> inDelivery { false }, release { false };
            const auto pause = [&] (int i)
            {
                if (i == velo && ! inDelivery.exchange (true))
                    waitOnOtherThreadFor ([&] { return release.load(); });
            };

            if (held == Held::beforeItsStore)
                processor.onValueArriving = [&] (int i, float) { pause (i); };
            else
                processor.onValueTaken = [&] (int i, float) { pause (i); };

            onOtherThread ([&] { set ("snapshot_snap", (float) made); });
            std::thread hostThread ([&] { hostRecord.set (velo, 0.9f); });
            ASSERT_TRUE (waitOnOtherThreadFor ([&] { return inDelivery.load(); }));

            for (const auto selection : step.selections)
            {
                if (selection < 0)
                    runMessageThreadWork (1);
                else
                    onOtherThread ([&] { set ("snapshot_snap", (float) selection); });
            }

            release = true;
            hostThread.join();
            processor.onValueArriving = nullptr;
            processor.onValueTaken = nullptr;
            runMessageThreadWork();

            EXPECT_FLOAT_EQ (stored ("seq_velo", made), 0.9f) << "the host's set left the snapshot it was made for";
            EXPECT_FLOAT_EQ (stored ("seq_velo", other), 0.2f) << "the host's set reached another snapshot";
            EXPECT_FLOAT_EQ (get ("seq_velo"), played ("seq_velo"));
            EXPECT_FLOAT_EQ (hostRecord.getTold (velo), processor.getParameters()[velo]->getValue());

            // Selected again, the snapshot shows the host's set.
            onOtherThread ([&] { set ("snapshot_snap", (float) other); });
            runMessageThreadWork();
            onOtherThread ([&] { set ("snapshot_snap", (float) made); });
            runMessageThreadWork();
            EXPECT_FLOAT_EQ (get ("seq_velo"), 0.9f);
        }
    }
}
