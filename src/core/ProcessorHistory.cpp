// The processor's undo history: the user's edits, told from every other change of the values.

#include "core/Kovastrata2_freeAudioProcessor.h"

void Kovastrata2_freeAudioProcessor::stateLoaded()
{
    // The history begins at the load itself, whichever thread loads: the message thread takes
    // this point up at its next look, and what the user edits after the load is a step from it.
    // Edits noted before the load belong to the state it replaced.
    forgetEdits();

    if (! editHistory.noteLoaded (currentSnapshot.load()))
        historyRestartRequested = true;
}

bool Kovastrata2_freeAudioProcessor::isUsersSet (int index) const noexcept
{
    // The user edits through the editor's controls and commands, which say so (UserEdit): a host's
    // set is no edit of the user's on whichever thread it comes, the message thread too, nor are a
    // restore's sets, a replay's or the MIDI keys' selections.
    return parametersCreated && isUserEditOnThisThread (index) && setsThatAreNoEdits.load() == 0 && ! isRestoringOnThisThread();
}

void Kovastrata2_freeAudioProcessor::userEditBegan (bool beginsStep)
{
    if (! isMessageThreadNow())
        return;

    if (beginsStep)
        beginUndoStep();
    else
        takeLoadedHistory();
}

bool Kovastrata2_freeAudioProcessor::takeLoadedHistory()
{
    const auto restart = historyRestartRequested.exchange (false);

    if (! editHistory.takeLoaded() && ! restart)
        return false;

    // The steps before a load belong to a state that is gone.
    undoManager.clearUndoHistory();

    if (restart)
    {
        forgetEdits();
        editHistory.restart (currentSnapshot.load());
    }

    return true;
}

void Kovastrata2_freeAudioProcessor::noteEdit (int index, int snapshot) noexcept
{
    if (! isUsersSet (index))
        return;

    if (index == hostIndices.snapshot)
        selectionEdited = true;
    else if (snapshot != noSnapshot)
        editedInSnapshots[(size_t) index].fetch_or (1u << (unsigned) snapshot);
    else
        editedValues[(size_t) index] = true;
}

void Kovastrata2_freeAudioProcessor::forgetEdits() noexcept
{
    snapshotsEditedWhole = 0;
    selectionEdited = false;

    for (size_t i = 0; i < editedValues.size(); ++i)
    {
        editedValues[i] = false;
        editedInSnapshots[i] = 0;
    }
}

EditHistory::Edits Kovastrata2_freeAudioProcessor::takeEdits()
{
    EditHistory::Edits edits;
    edits.wholeSnapshots = snapshotsEditedWhole.exchange (0);
    edits.selection = selectionEdited.exchange (false);
    edits.values.resize (editedValues.size());
    edits.snapshotValues.resize (editedInSnapshots.size());

    for (size_t i = 0; i < editedValues.size(); ++i)
    {
        edits.values[i] = editedValues[i].exchange (false);
        edits.snapshotValues[i] = editedInSnapshots[i].exchange (0);
    }

    return edits;
}

void Kovastrata2_freeAudioProcessor::recordEditHistory()
{
    takeLoadedHistory();

    // Counted before the look: a value set while the history looks is looked at again.
    valuesSetWhenRecorded = valuesSet.load();
    editHistory.record (currentSnapshot.load(), takeEdits());
}

void Kovastrata2_freeAudioProcessor::recordEditHistoryIfSet()
{
    if (valuesSet.load() != valuesSetWhenRecorded)
        recordEditHistory();
}

void Kovastrata2_freeAudioProcessor::beginUndoStep()
{
    recordEditHistory();
    undoManager.beginNewTransaction();
}

void Kovastrata2_freeAudioProcessor::editGestureBegan()
{
    // A gesture that begins within an action of the user's is a part of its step.
    if (isMessageThreadNow() && ! isWithinUserEditOnThisThread())
        beginUndoStep();
}

void Kovastrata2_freeAudioProcessor::undo()
{
    replayHistory (false);
}

void Kovastrata2_freeAudioProcessor::redo()
{
    replayHistory (true);
}

void Kovastrata2_freeAudioProcessor::replayHistory (bool forward)
{
    // A restore or a save on another thread holds the state before the step or after it. The
    // host hears of the values set here once the lock is free.
    const StateCallScope stateCall (*this, StateCallScope::Call::change, StateCallScope::Wait::untilLocked);
    replayHistoryStep (forward);
}

void Kovastrata2_freeAudioProcessor::replayHistoryStep (bool forward)
{
    // What is not recorded yet is the last step: a value changed a moment ago is taken back first.
    // A load since the last look begins a new history first, in which only what the user edited
    // after it is a step.
    recordEditHistory();

    if (! (forward ? undoManager.canRedo() : undoManager.canUndo()))
        return;

    const NoEdits replaying (*this);

    if (forward)
        undoManager.redo();
    else
        undoManager.undo();

    // The snapshots hold the step's values already; the parameters that live in none, and the
    // selection, take theirs here.
    auto [selection, values] = editHistory.takeReplayedValues();

    for (const auto& [index, value] : values)
        setParameterByIndex (index, value, HostNotice::later);

    if (selection.has_value() && *selection != currentSnapshot.load())
        setParameterByIndex (hostIndices.snapshot, (float) *selection, HostNotice::later);

    {
        const juce::ScopedLock sl (processorLock);
        writeSnapshotToParameters (currentSnapshot.load(), SetsOfPushedSnapshot::replace);
    }

    valuesSetWhenRecorded = valuesSet.load();
    editHistory.restart (currentSnapshot.load());
    requestPresetModifiedMark();
}
