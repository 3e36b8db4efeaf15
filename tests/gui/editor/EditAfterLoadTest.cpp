#include "SnapshotEditorFixture.h"

#include "support/CaseName.h"

#include <thread>

// A preset loaded from the open editor, its initialise command, or a host's restore on either
// thread begins the undo history at the load itself: a knob turned right after it, before any
// tick of the timers, is a step that Undo takes back, and the turn made before the load is gone
// with the state it changed.
namespace
{
    enum class Load
    {
        presetFromTheEditor,
        initialiseCommand,
        restoreOnTheMessageThread,
        restoreOnAnotherThread
    };

    struct LoadCase
    {
        Load load;
        const char* name;
    };

    void PrintTo (const LoadCase& loadCase, std::ostream* stream) { *stream << loadCase.name; }
}

class EditAfterLoad : public SnapshotEditorFixture,
                      public ::testing::WithParamInterface<LoadCase>
{
protected:
    void load (const juce::File& preset, const juce::MemoryBlock& chunk)
    {
        const auto restore = [&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); };

        switch (GetParam().load)
        {
            case Load::presetFromTheEditor:       ASSERT_TRUE (editor.loadPresetFile (preset)); break;
            case Load::initialiseCommand:         editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand); break;
            case Load::restoreOnTheMessageThread: restore(); break;
            case Load::restoreOnAnotherThread:    std::thread (restore).join(); break;
        }
    }
};

TEST_P (EditAfterLoad, TheNextKnobTurnIsUndoneAtOnce)
{
    const auto preset = writePreset ("Loaded.zip", "Loaded");
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    // Turned down: a knob that has not caught up with a restore on another thread yet still
    // shows this, and the turn after the load starts from it.
    dragHexaKnob (gateKnob, { -15.0f, 15.0f });
    settle ("a turn before the load");

    // The history takes the turn in at the hand-over timer's next tick, which a busy machine may
    // give only after the values have settled: a watchdog, not a timing.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return undoManager.canUndo(); }));

    load (preset, chunk);
    const auto loaded = processor.getParameterByIndex (gateIndex);
    const auto turnedTo = dragGateKnob();
    ASSERT_FALSE (same (turnedTo, loaded));

    undo();
    settle ("after Undo");
    EXPECT_TRUE (same (processor.getParameterByIndex (gateIndex), loaded))
        << "the turn right after the load was not taken back: the gate is " << processor.getParameterByIndex (gateIndex);
    EXPECT_FALSE (undoManager.canUndo()) << "Undo reaches back past the load";

    redo();
    settle ("after Redo");
    EXPECT_TRUE (same (processor.getParameterByIndex (gateIndex), turnedTo));
}

INSTANTIATE_TEST_SUITE_P (Loads, EditAfterLoad,
                          ::testing::Values (LoadCase { Load::presetFromTheEditor, "PresetFromTheEditor" },
                                             LoadCase { Load::initialiseCommand, "InitialiseCommand" },
                                             LoadCase { Load::restoreOnTheMessageThread, "RestoreOnTheMessageThread" },
                                             LoadCase { Load::restoreOnAnotherThread, "RestoreOnAnotherThread" }),
                          caseName);
