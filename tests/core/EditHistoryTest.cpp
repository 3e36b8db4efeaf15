#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"
#include "support/CaseName.h"

#include <malloc.h>

#include <thread>

// The undo history keeps every snapshot: a step taken back or made again brings back the
// selection and the snapshots as they were, and the values that live in no snapshot with them.
// It holds the user's edits only: a host's automation makes no step and joins none, so that the
// history stays the size it was however long the host plays, and Undo takes back what the user
// did; and a step counts what it holds, so that Undo reaches back hundreds of knob turns.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    struct EditHistoryFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512 };
        Processor& processor = host.getProcessorAs<Processor>();
        juce::UndoManager& undoManager = processor.getUndoManager();

        int indexOf (const juce::String& id) const { return processor.getParameterTable().indexOf (id); }
        float get (const juce::String& id) const { return processor.getParameterByIndex (indexOf (id)); }

        float stored (const juce::String& id, int snapshot) const
        {
            const auto route = processor.getParameterRoute (indexOf (id));
            return (float) route.owner->load (route.position, snapshot);
        }

        using UserEdit = Processor::UserEdit;

        /** Runs sets as the editor's controls and commands make them: the user's edits, an
            action of their own or a part of the step under way. */
        template <typename Sets>
        void asUser (Sets&& sets, UserEdit::Step step = UserEdit::Step::begins)
        {
            const UserEdit edit (&processor, Processor::anyParameter, step);
            sets();
        }

        /** An action of the user's that sets one value, recorded by a tick. */
        void step (const juce::String& id, float value)
        {
            asUser ([&] { processor.setParameterByIndex (indexOf (id), value); });
            tick();
        }

        /** Sets as a control does within a drag, its value normalised. */
        void dragTo (juce::AudioProcessorParameter& parameter, float normalised)
        {
            asUser ([&] { parameter.setValueNotifyingHost (normalised); }, UserEdit::Step::joins);
        }

        /** A turn of a control's knob, as the user makes it: a whole gesture on the message
            thread, and the timers' ticks. */
        void turn (const juce::String& id, float value)
        {
            auto& parameter = *processor.getParameters()[indexOf (id)];
            parameter.beginChangeGesture();
            dragTo (parameter, dynamic_cast<juce::RangedAudioParameter&> (parameter).convertTo0to1 (value));
            parameter.endChangeGesture();
            tickBothTimers();
        }

        /** Sets as a host's automation does: through the parameter's setter, as the wrappers
            call it, on a thread of the host's. */
        void automate (const std::vector<std::pair<const char*, float>>& values)
        {
            std::thread automation ([&]
            {
                for (const auto& [id, value] : values)
                {
                    auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*processor.getParameters()[indexOf (id)]);
                    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
                }
            });
            automation.join();
        }

        void tick() { processor.timerCallback (Processor::handOverTimer); }

        /** A tick, and the value-tree state's own timer, which records into its tree what it heard. */
        void tickBothTimers()
        {
            tick();
            processor.getValueTreeState().copyState();
        }

        void SetUp() override
        {
            processor.seqCtrlParams.setParameter ("seq_gate", 0.2, 1);
            processor.seqCtrlParams.setParameter ("seq_gate", 0.8, 5);
            tick();
            undoManager.clearUndoHistory();
        }
    };
}

TEST_F (EditHistoryFixture, ACopyIsAStepOfItsOwn)
{
    step ("seq_velo", 0.9f);
    processor.copySnapshotData (1, 5);

    processor.undo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.8f);
    EXPECT_FLOAT_EQ (get ("seq_velo"), 0.9f);

    processor.redo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.2f);
}

TEST_F (EditHistoryFixture, AStepOfASelectionAndAValueInNoSnapshotTakesBothBack)
{
    step ("snapshot_snap", 5.0f);
    asUser ([this]
    {
        processor.setParameterByIndex (indexOf ("mod1_lfo_rate"), 0.9f);
        processor.setParameterByIndex (indexOf ("snapshot_snap"), 1.0f);
    });
    tick();

    processor.undo();
    EXPECT_EQ (processor.getCurrentSnapshot(), 5);
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.8f);
    EXPECT_NE (get ("mod1_lfo_rate"), 0.9f);

    processor.redo();
    EXPECT_EQ (processor.getCurrentSnapshot(), 1);
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.2f);
    EXPECT_FLOAT_EQ (get ("mod1_lfo_rate"), 0.9f);
    EXPECT_FLOAT_EQ (stored ("seq_gate", 5), 0.8f);
}

TEST_F (EditHistoryFixture, TheHostsAutomationMakesNoStepAndTheHistoryKeepsItsSize)
{
    // Snapshots 2 and 6 differ in every value, as a song's snapshots may.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto route = processor.getParameterRoute (i);

        if (route.owner != nullptr && route.owner->getBinding (route.position).isInSnapshot() && i != indexOf ("seq_gate"))
            for (const auto& [snapshot, normalised] : { std::pair { 1, 0.3f }, std::pair { 5, 0.7f } })
                route.owner->store (route.position, processor.getParameterTable().getRange (i).convertFrom0to1 (normalised), snapshot);
    }

    turn ("seq_gate", 0.6f);
    const auto unitsBefore = undoManager.getNumberOfUnitsTakenUpByStoredCommands();
    const auto heapBefore = mallinfo2().uordblks;

    // A snapshot switch at every tick, each pushing every value that lives in a snapshot, and
    // values in no snapshot moved in turn.
    for (int round = 0; round < 600; ++round)
    {
        automate ({ { "snapshot_snap", (float) (round % 2 == 0 ? 1 : 5) },
                    { "seq_velo", 0.1f + 0.0005f * (float) round },
                    { "mod1_lfo_rate", 0.2f + 0.0003f * (float) round },
                    { "mod1_plfo_rate", 0.7f - 0.0003f * (float) round } });
        tickBothTimers();
    }

    EXPECT_EQ (undoManager.getNumberOfUnitsTakenUpByStoredCommands(), unitsBefore);
    EXPECT_EQ (undoManager.getNumActionsInCurrentTransaction(), 1);
    EXPECT_LT (mallinfo2().uordblks, heapBefore + 1024 * 1024) << "the heap grew while the host automated";

    // Undo takes back the user's turn, in the snapshot it was made in, and none of the host's moves.
    const auto selected = processor.getCurrentSnapshot();
    const auto velocity = stored ("seq_velo", 5);
    const auto rate = get ("mod1_lfo_rate");
    processor.undo();

    EXPECT_FLOAT_EQ (stored ("seq_gate", 0), 0.5f);
    EXPECT_EQ (processor.getCurrentSnapshot(), selected);
    EXPECT_FLOAT_EQ (stored ("seq_velo", 5), velocity);
    EXPECT_FLOAT_EQ (get ("mod1_lfo_rate"), rate);

    processor.redo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 0), 0.6f);
}

TEST_F (EditHistoryFixture, AnEditWhileTheHostAutomatesTakesBackOnlyTheUsersValues)
{
    // The host moves a value of the selected snapshot while the user turns another one in it.
    automate ({ { "seq_velo", 0.3f } });
    tick();

    auto& gate = *processor.getParameters()[indexOf ("seq_gate")];
    gate.beginChangeGesture();
    dragTo (gate, 0.7f);
    automate ({ { "mod1_lfo_rate", 0.9f } });
    tick();
    gate.endChangeGesture();

    processor.undo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 0), 0.5f);
    EXPECT_FLOAT_EQ (stored ("seq_velo", 0), 0.3f);
    EXPECT_FLOAT_EQ (get ("mod1_lfo_rate"), 0.9f);
}

// A value the host sets in the snapshot the user edits, before the next look of the history,
// stays the host's: a step holds each value the user set, by itself, not every value of the
// snapshot it was set in. Undo takes back the user's value; the host's stays, and so do the flags
// its sources derive, whichever group they share with the user's.
TEST_F (EditHistoryFixture, AValueTheHostSetsInTheSnapshotOfTheUsersDragStaysOnUndo)
{
    step ("snapshot_snap", 3.0f);
    const auto gateBefore = stored ("seq_gate", 3);

    auto& gate = *processor.getParameters()[indexOf ("seq_gate")];
    gate.beginChangeGesture();
    dragTo (gate, 0.7f);
    automate ({ { "seq_velo", 0.3f }, { "hexa_stepact2_modsrc1", 2.0f }, { "hexa_stepact2_moddep1", 0.5f } });
    asUser ([this]
    {
        processor.setParameterByIndex (indexOf ("hexa_stepact1_modsrc1"), 1.0f);
        processor.setParameterByIndex (indexOf ("hexa_stepact1_moddep1"), 0.4f);
    }, UserEdit::Step::joins);
    tick();
    gate.endChangeGesture();

    const auto& hexa = processor.hexaParams.snapshots[3];
    ASSERT_TRUE (hexa.stepActModActive[0].load() && hexa.stepActModActive[1].load());

    processor.undo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 3), gateBefore);
    EXPECT_FLOAT_EQ (stored ("hexa_stepact1_modsrc1", 3), 0.0f);
    EXPECT_FLOAT_EQ (stored ("seq_velo", 3), 0.3f);
    EXPECT_FLOAT_EQ (stored ("hexa_stepact2_modsrc1", 3), 2.0f);
    EXPECT_FLOAT_EQ (stored ("hexa_stepact2_moddep1", 3), 0.5f);
    EXPECT_FALSE (hexa.stepActModActive[0].load());
    EXPECT_TRUE (hexa.stepActModActive[1].load());
    EXPECT_TRUE (hexa.stepActAnyModActive.load()) << "the host's source still modulates its group";
    EXPECT_EQ (processor.getCurrentSnapshot(), 3);

    processor.redo();
    EXPECT_FLOAT_EQ (stored ("seq_gate", 3), 0.7f);
    EXPECT_FLOAT_EQ (stored ("hexa_stepact1_modsrc1", 3), 1.0f);
    EXPECT_FLOAT_EQ (stored ("seq_velo", 3), 0.3f);
    EXPECT_TRUE (hexa.stepActModActive[0].load() && hexa.stepActModActive[1].load());
}

namespace
{
    struct ReachCase
    {
        const char* id;
        int turns;
        const char* name;
    };

    void PrintTo (const ReachCase& reachCase, std::ostream* stream) { *stream << reachCase.name; }

    class EditHistoryReach : public EditHistoryFixture,
                                 public ::testing::WithParamInterface<ReachCase>
    {
    };
}

TEST_P (EditHistoryReach, UndoTakesBackEveryTurnOfAKnob)
{
    const auto [id, turns, name] = GetParam();
    const auto start = get (id);
    const auto valueOfTurn = [] (int t) { return 0.1f + 0.8f * (float) (t % 97) / 97.0f; };

    for (int t = 1; t <= turns; ++t)
        turn (id, valueOfTurn (t));

    for (int t = turns - 1; t >= 0; --t)
    {
        processor.undo();
        ASSERT_NEAR (get (id), t == 0 ? start : valueOfTurn (t), 1.0e-5f) << "after " << turns - t << " undos";
    }

    EXPECT_FALSE (undoManager.canUndo());
}

INSTANTIATE_TEST_SUITE_P (Knobs, EditHistoryReach,
                          ::testing::Values (ReachCase { "seq_gate", 60, "SnapshotValue60Turns" },
                                             ReachCase { "seq_gate", 200, "SnapshotValue200Turns" },
                                             ReachCase { "mod1_lfo_rate", 200, "ValueInNoSnapshot200Turns" }),
                          caseName);

//==============================================================================
// A host sets parameters on the message thread too: JUCE's VST3 wrapper does so for a host's
// value while the transport is stopped, and a VST 2.4 host may from the thread that drives the
// window. Such a set is no edit of the user's, during the user's drag or after it, in the snapshot
// the user edits or in none: Undo takes back the user's value alone, and a set of the host's after
// the Undo leaves the Redo.
namespace
{
    enum class HostSetter
    {
        notifyingHost, // as JUCE's VST3 wrapper sets it
        setValue       // as JUCE's VST 2.4 wrapper sets it
    };

    struct HostSetCase
    {
        const char* id;
        HostSetter setter;
        bool duringDrag;
        const char* name;
    };

    void PrintTo (const HostSetCase& hostSetCase, std::ostream* stream) { *stream << hostSetCase.name; }

    class HostSetOnTheMessageThread : public EditHistoryFixture,
                                      public ::testing::WithParamInterface<HostSetCase>
    {
    };
}

TEST_P (HostSetOnTheMessageThread, IsNoEditOfTheUsers)
{
    const auto [id, setter, duringDrag, name] = GetParam();
    auto& hostParameter = *processor.getParameters()[indexOf (id)];
    const auto hostSets = [&, setter = setter] (float normalised)
    {
        if (setter == HostSetter::notifyingHost)
            hostParameter.setValueNotifyingHost (normalised);
        else
            hostParameter.setValue (normalised);
    };

    auto& gate = *processor.getParameters()[indexOf ("seq_gate")];
    const auto gateBefore = gate.getValue();

    gate.beginChangeGesture();
    dragTo (gate, 0.7f);

    if (duringDrag)
        hostSets (0.25f);

    gate.endChangeGesture();

    if (! duringDrag)
        hostSets (0.25f);

    tick();

    processor.undo();
    EXPECT_FLOAT_EQ (gate.getValue(), gateBefore);
    EXPECT_FLOAT_EQ (hostParameter.getValue(), 0.25f) << "Undo took back the host's value";
    EXPECT_FALSE (undoManager.canUndo());

    hostSets (0.75f);
    tick();
    ASSERT_TRUE (undoManager.canRedo()) << "the host's set after the Undo took the Redo away";

    processor.redo();
    EXPECT_FLOAT_EQ (gate.getValue(), 0.7f);
    EXPECT_FLOAT_EQ (hostParameter.getValue(), 0.75f) << "Redo set the host's value";
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostSetOnTheMessageThread,
                          ::testing::Values (HostSetCase { "seq_velo", HostSetter::notifyingHost, true, "SnapshotValueNotifyingDuringDrag" },
                                             HostSetCase { "seq_velo", HostSetter::notifyingHost, false, "SnapshotValueNotifyingAfterDrag" },
                                             HostSetCase { "seq_velo", HostSetter::setValue, true, "SnapshotValueSetDuringDrag" },
                                             HostSetCase { "seq_velo", HostSetter::setValue, false, "SnapshotValueSetAfterDrag" },
                                             HostSetCase { "mod1_lfo_rate", HostSetter::notifyingHost, true, "GlobalValueNotifyingDuringDrag" },
                                             HostSetCase { "mod1_lfo_rate", HostSetter::notifyingHost, false, "GlobalValueNotifyingAfterDrag" },
                                             HostSetCase { "mod1_lfo_rate", HostSetter::setValue, true, "GlobalValueSetDuringDrag" },
                                             HostSetCase { "mod1_lfo_rate", HostSetter::setValue, false, "GlobalValueSetAfterDrag" }),
                          caseName);

// A host that selects a snapshot and sets a value on the message thread, with no action of the
// user's, leaves nothing to undo.
TEST_F (EditHistoryFixture, AHostsSelectionAndSetOnTheMessageThreadLeaveNothingToUndo)
{
    for (const auto& [id, normalised] : { std::pair { "snapshot_snap", 3.0f / 11.0f }, std::pair { "seq_velo", 0.4f } })
    {
        processor.getParameters()[indexOf (id)]->setValueNotifyingHost (normalised);
        tickBothTimers();
    }

    ASSERT_EQ (processor.getCurrentSnapshot(), 3);
    EXPECT_FALSE (undoManager.canUndo());
}

//==============================================================================
// A load begins the undo history at the load itself, on whichever thread it comes: an edit made
// right after it, before the timer's next tick, is a step that Undo takes back, and the edits
// made before the load are gone with the state they changed.
namespace
{
    enum class Load
    {
        restoreOnAnotherThread,
        restoreOnTheMessageThread,
        initialise
    };

    struct LoadCase
    {
        Load load;
        const char* name;
    };

    void PrintTo (const LoadCase& loadCase, std::ostream* stream) { *stream << loadCase.name; }

    class EditAfterALoad : public EditHistoryFixture,
                           public ::testing::WithParamInterface<LoadCase>
    {
    };
}

TEST_P (EditAfterALoad, IsUndoneAtOnce)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    turn ("seq_velo", 0.9f);

    switch (GetParam().load)
    {
        case Load::restoreOnAnotherThread:
            std::thread ([&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
            break;

        case Load::restoreOnTheMessageThread:
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            break;

        case Load::initialise:
            processor.loadInitPreset();
            break;
    }

    const auto loadedGate = get ("seq_gate");
    turn ("seq_gate", 0.65f);

    processor.undo();
    EXPECT_FLOAT_EQ (get ("seq_gate"), loadedGate) << "the edit right after the load was not taken back";
    EXPECT_FALSE (undoManager.canUndo()) << "a step from before the load is left";

    processor.redo();
    EXPECT_FLOAT_EQ (get ("seq_gate"), 0.65f);
}

INSTANTIATE_TEST_SUITE_P (Loads, EditAfterALoad,
                          ::testing::Values (LoadCase { Load::restoreOnAnotherThread, "RestoreOnAnotherThread" },
                                             LoadCase { Load::restoreOnTheMessageThread, "RestoreOnTheMessageThread" },
                                             LoadCase { Load::initialise, "Initialise" }),
                          caseName);
