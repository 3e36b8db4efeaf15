// The processor's undo history: the user's edits, told from every other change of the values.

#include "core/Kovastrata2_freeAudioProcessor.h"

void Kovastrata2_freeAudioProcessor::stateLoaded()
{
    historyRestartRequested = true;
}

bool Kovastrata2_freeAudioProcessor::isUsersSet (int) const noexcept
{
    // The user edits on the message thread, through the editor; a host's automation, a restore's
    // sets and the MIDI keys' selections are no edits to take back, whatever thread they run on.
    return parametersCreated && isMessageThreadNow() && setsThatAreNoEdits.load() == 0 && ! isRestoringOnThisThread();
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
    if (isMessageThreadNow())
        beginUndoStep();
}

void Kovastrata2_freeAudioProcessor::restartHistory()
{
    // The history starts over from the loaded state; the edits made before it are gone with it.
    undoManager.clearUndoHistory();
    takeEdits();
    valuesSetWhenRecorded = valuesSet.load();
    editHistory.restart (currentSnapshot.load());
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
    bool replayed = false;

    {
        // A restore or a save on another thread holds the state before the step or after it. The
        // host hears of the values set here once the lock is free.
        const StateCallScope stateCall (*this, StateCallScope::Call::change, StateCallScope::Wait::untilLocked);
        replayed = replayHistoryStep (forward);
    }

    if (! replayed)
        restartHistory();
}

bool Kovastrata2_freeAudioProcessor::replayHistoryStep (bool forward)
{
    // A load begins a new history: the steps before it belong to a state that is gone.
    if (historyRestartRequested.exchange (false))
        return false;

    // What is not recorded yet is the last step: a value changed a moment ago is taken back first.
    recordEditHistory();

    if (! (forward ? undoManager.canRedo() : undoManager.canUndo()))
        return true;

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
        writeSnapshotToParameters (currentSnapshot.load());
    }

    valuesSetWhenRecorded = valuesSet.load();
    editHistory.restart (currentSnapshot.load());
    requestPresetModifiedMark();
    return true;
}
