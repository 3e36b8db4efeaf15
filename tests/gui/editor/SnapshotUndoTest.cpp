#include "SnapshotEditorFixture.h"

#include "support/CaseName.h"

// The menu bar's Undo and Redo take back and bring again what the user did in the open editor: a
// click on a snapshot button, a turn of a knob whose value lives in the selected snapshot, or a
// step that holds both. The value-tree state takes in the parameters' values on its own flush
// timer, in id order, and hears of the values a selection pushes only once the processor reports
// them, while the undo history looks on the hand-over timer's ticks. Whatever the order, after
// Undo the selection and every snapshot are as they were before the step, after Redo as they were
// after it, and the knobs show the selected snapshot's values.
namespace
{
    /** When the value-tree state takes in what a step changed. */
    enum class Recording
    {
        asTheTimersRun,   // the state's flush timer and the processor's hand-over timer as they fall
        selectionFirst,   // the selection in one flush, the values it pushed in the next
        inOneFlush        // everything in one flush, in id order: the pushed values before the selection
    };

    struct Action
    {
        enum Kind { select, turnGate, undo, redo } kind;
        int snapshot = 0;   // the snapshot a selection clicks, numbered as its button shows it

        std::string describe() const
        {
            switch (kind)
            {
                case select:   return "click on snapshot " + std::to_string (snapshot);
                case turnGate: return "gate knob turned";
                case undo:     return "Undo";
                case redo:     return "Redo";
            }

            return {};
        }
    };

    Action selectSnapshot (int number) { return { Action::select, number }; }
    const Action turnGate { Action::turnGate }, undoStep { Action::undo }, redoStep { Action::redo };

    struct Script
    {
        const char* name;
        std::vector<Action> actions;
    };

    struct UndoCase
    {
        Script script;
        Recording recording;
        std::string name;
    };

    void PrintTo (const UndoCase& undoCase, std::ostream* stream) { *stream << undoCase.name; }

    std::vector<UndoCase> undoCases()
    {
        const Script scripts[] {
            { "SelectUndoRedo", { selectSnapshot (2), undoStep, redoStep } },
            { "SelectTurnSelectUndoTwiceRedoTwice",
              { selectSnapshot (2), turnGate, selectSnapshot (6), undoStep, undoStep, redoStep, redoStep } },
            { "SelectUndoSelectAnotherUndoRedo", { selectSnapshot (2), undoStep, selectSnapshot (3), undoStep, redoStep } },
        };

        const std::pair<Recording, const char*> recordings[] {
            { Recording::asTheTimersRun, "AsTheTimersRun" },
            { Recording::selectionFirst, "SelectionRecordedFirst" },
            { Recording::inOneFlush, "RecordedInOneFlush" },
        };

        std::vector<UndoCase> cases;

        for (const auto& script : scripts)
            for (const auto& [recording, label] : recordings)
                cases.push_back ({ script, recording, std::string (script.name) + "_" + label });

        return cases;
    }

    /** The selection and every snapshot's values of the parameters that live in snapshots. */
    struct Snapshots
    {
        int selected = 0;
        std::array<std::vector<double>, SeqCtrlParams::numSnapshots> stored;
    };

    /** What the selection and the snapshots are to be as Undo and Redo walk the steps. */
    class History
    {
    public:
        explicit History (Snapshots start) : states { std::move (start) } {}

        /** A step of its own. */
        void add (Snapshots next)
        {
            states.resize (at + 1);
            states.push_back (std::move (next));
            ++at;
        }

        /** An action that the last step took in as well. */
        void amend (Snapshots next) { states[at] = std::move (next); }

        void undo() { at = at > 0 ? at - 1 : at; }
        void redo() { at = std::min (at + 1, states.size() - 1); }

        const Snapshots& now() const { return states[at]; }

    private:
        std::vector<Snapshots> states;
        size_t at = 0;
    };
}

/** Captures the snapshots and compares them with what Undo and Redo are to bring. */
class SnapshotUndoFixture : public SnapshotEditorFixture
{
protected:
    /** Makes the value-tree state record the values changed so far in the given order. */
    void record (Recording recording)
    {
        if (recording == Recording::asTheTimersRun)
            return;

        if (recording == Recording::selectionFirst)
            state.copyState();

        // The pushed values reach the value-tree state once the hand-over timer reports them.
        processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
        state.copyState();
    }

    Snapshots capture() const
    {
        Snapshots found;
        found.selected = processor.getCurrentSnapshot();

        for (size_t s = 0; s < found.stored.size(); ++s)
        {
            for (const auto index : inSnapshots)
            {
                const auto route = processor.getParameterRoute (index);
                found.stored[s].push_back (route.owner->load (route.position, (int) s));
            }
        }

        return found;
    }

    /** The snapshots with the selected one's gate at value. */
    Snapshots withGate (Snapshots expected, float value) const
    {
        const auto k = (size_t) (std::find (inSnapshots.begin(), inSnapshots.end(), gateIndex) - inSnapshots.begin());
        expected.stored[(size_t) expected.selected][k] = value;
        return expected;
    }

    /** Where found differs from expected, by snapshot number and id; empty when nowhere. */
    std::string differences (const Snapshots& found, const Snapshots& expected) const
    {
        juce::String text;

        if (found.selected != expected.selected)
            text << "snapshot " << found.selected + 1 << " is selected instead of " << expected.selected + 1 << "\n";

        for (size_t s = 0; s < found.stored.size(); ++s)
        {
            juce::StringArray changed;

            for (size_t k = 0; k < inSnapshots.size(); ++k)
                if (! same (found.stored[s][k], expected.stored[s][k]))
                    changed.add (table.getId (inSnapshots[k]) + " " + juce::String (found.stored[s][k])
                                 + " (expected " + juce::String (expected.stored[s][k]) + ")");

            if (changed.isEmpty())
                continue;

            text << "snapshot " << (int) s + 1 << " differs in " << changed.size() << " values: " << changed.joinIntoString (", ");

            if (const auto other = holderOf (found.stored[s], expected); other >= 0)
                text << "; it holds snapshot " << other + 1 << "'s values";

            text << "\n";
        }

        return text.toStdString();
    }

private:
    /** The expected snapshot whose values are these, or -1. */
    static int holderOf (const std::vector<double>& values, const Snapshots& expected)
    {
        for (size_t s = 0; s < expected.stored.size(); ++s)
            if (std::equal (values.begin(), values.end(), expected.stored[s].begin(), same))
                return (int) s;

        return -1;
    }
};

class SnapshotUndo : public SnapshotUndoFixture,
                     public ::testing::WithParamInterface<UndoCase>
{
protected:
    /** Carries out the action as the user does and updates what Undo and Redo are to bring. */
    void perform (const Action& action, History& history)
    {
        const auto steps = undoManager.getUndoDescriptions().size();
        auto next = history.now();

        switch (action.kind)
        {
            case Action::select:
                select (action.snapshot);
                next.selected = action.snapshot - 1;
                break;

            case Action::turnGate:
            {
                const auto before = processor.getParameterByIndex (gateIndex);
                const auto turnedTo = dragGateKnob();
                EXPECT_FALSE (same (turnedTo, before)) << "the drag left the gate knob at " << before;
                next = withGate (next, turnedTo);
                break;
            }

            case Action::undo:
                undo();
                history.undo();
                break;

            case Action::redo:
                redo();
                history.redo();
                break;
        }

        record (GetParam().recording);
        settle ("after " + action.describe());

        if (action.kind == Action::undo || action.kind == Action::redo)
            return;

        // A selection or a knob turn is a step of its own, or taken into the step before.
        const auto stepsNow = undoManager.getUndoDescriptions().size();
        EXPECT_TRUE (undoManager.canUndo()) << action.describe() << " left nothing to undo";
        EXPECT_LE (stepsNow, steps + 1) << action.describe() << " made several steps";

        if (stepsNow > steps)
            history.add (next);
        else
            history.amend (next);
    }
};

TEST_P (SnapshotUndo, UndoAndRedoBringBackTheSelectionAndEverySnapshotAsTheyWere)
{
    History history (capture());
    std::string done;

    for (const auto& action : GetParam().script.actions)
    {
        done += (done.empty() ? "" : ", ") + action.describe();
        perform (action, history);

        const auto found = differences (capture(), history.now());
        EXPECT_TRUE (found.empty()) << "after " << done << ":\n" << found;
    }
}

INSTANTIATE_TEST_SUITE_P (Scripts, SnapshotUndo, ::testing::ValuesIn (undoCases()), caseName);

namespace
{
    enum class Load { initialise, restoreSavedState };

    struct LoadCase
    {
        Load load;
        const char* name;
    };

    void PrintTo (const LoadCase& loadCase, std::ostream* stream) { *stream << loadCase.name; }
}

class SnapshotUndoAfterLoad : public SnapshotUndoFixture,
                              public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P (SnapshotUndoAfterLoad, UndoBringsBackTheWholeStateBeforeTheLoadOrNothing)
{
    const auto saved = processor.createStateXml();

    // A selection and a knob turn, whose step is still open as the state loads.
    select (2);
    settle ("after the click on snapshot 2");
    dragGateKnob();
    settle ("after the knob turn");
    const auto beforeLoad = capture();

    if (GetParam().load == Load::initialise)
        editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand);
    else
        ASSERT_TRUE (processor.restoreStateFromXml (saved.get()));

    settle ("after the load");
    const auto loaded = capture();

    undo();
    settle ("after Undo");
    const auto afterUndo = capture();
    const auto fromLoaded = differences (afterUndo, loaded);
    const auto fromBeforeLoad = differences (afterUndo, beforeLoad);
    EXPECT_TRUE (fromLoaded.empty() || fromBeforeLoad.empty())
        << "after Undo, neither the loaded state; from it:\n" << fromLoaded << "nor the state before the load; from it:\n" << fromBeforeLoad;

    redo();
    settle ("after Redo");
    const auto fromLoadedAfterRedo = differences (capture(), loaded);
    EXPECT_TRUE (fromLoadedAfterRedo.empty()) << "after Redo, not the loaded state:\n" << fromLoadedAfterRedo;
}

INSTANTIATE_TEST_SUITE_P (Loads, SnapshotUndoAfterLoad,
                          ::testing::Values (LoadCase { Load::initialise, "InitialiseCommand" },
                                             LoadCase { Load::restoreSavedState, "RestoreOfASavedState" }),
                          caseName);
