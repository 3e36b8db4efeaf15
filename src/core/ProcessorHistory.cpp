// The processor's undo history: the value-tree state's records of the parameters, and the
// snapshots' own record beside them.

#include "core/Kovastrata2_freeAudioProcessor.h"

#include <numeric>

namespace
{
    /** How many ticks a new history waits for a load's own report to reach the value-tree state. */
    constexpr int ticksForLoadReport = 10;

    const std::vector<int>& everyParameter()
    {
        static const auto indices = []
        {
            std::vector<int> all ((size_t) ParameterTable::numParameters);
            std::iota (all.begin(), all.end(), 0);
            return all;
        }();

        return indices;
    }
}

void Kovastrata2_freeAudioProcessor::stateLoaded()
{
    historyRestartRequested = true;
}

void Kovastrata2_freeAudioProcessor::recordSnapshotHistory()
{
    const auto edits = snapshotEdits.load();
    const auto selected = currentSnapshot.load();

    if (edits == snapshotEditsRecorded && selected == snapshotHistory.getSelected())
        return;

    snapshotEditsRecorded = edits;
    snapshotHistory.record (selected);
}

void Kovastrata2_freeAudioProcessor::restartHistory()
{
    // The value-tree state takes the loaded values as its records without a step of them, once
    // the load's report has told them all (a restore on a host's thread reports them there):
    // until then it waits a few ticks, and then tells the host of them itself. The history
    // starts over from the loaded snapshots.
    const auto unheard = ++historyRestartTries < ticksForLoadReport ? UnheardValues::leave : UnheardValues::tellNow;

    if (! recordValuesWithoutUndo (everyParameter(), unheard))
    {
        historyRestartRequested = true;
        return;
    }

    historyRestartTries = 0;

    undoManager.clearUndoHistory();
    snapshotEditsRecorded = snapshotEdits.load();
    snapshotHistory.restart (currentSnapshot.load());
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
    {
        restartHistory();
        return;
    }

    // The value-tree state would otherwise record the difference between what it replayed and
    // what the parameters took as a new step, which would end what there is to redo.
    recordValuesWithoutUndo (everyParameter(), UnheardValues::tellNow);
}

bool Kovastrata2_freeAudioProcessor::replayHistoryStep (bool forward)
{
    // A load begins a new history: the steps before it belong to a state that is gone.
    if (historyRestartRequested.exchange (false))
        return false;

    // What is not recorded yet is the last step: a value changed a moment ago is taken back first.
    valueTreeState.copyState();
    recordSnapshotHistory();

    if (! (forward ? undoManager.canRedo() : undoManager.canUndo()))
        return true;

    std::vector<float> recordsBefore;
    recordsBefore.reserve ((size_t) ParameterTable::numParameters);

    for (const auto i : everyParameter())
        recordsBefore.push_back (getValueTreeRecord (i));

    {
        const UnheardRecordChanges unheard (*this);

        if (forward)
            undoManager.redo();
        else
            undoManager.undo();
    }

    // A value that lives in no snapshot takes its record back or forth. The selection and the
    // values that live in snapshots are the snapshots' history's: what the value-tree state
    // replayed of them depends on when it happened to record them, and is no edit.
    for (const auto i : everyParameter())
    {
        const auto record = getValueTreeRecord (i);

        if (i != hostIndices.snapshot && ! livesInSnapshot (i) && record != recordsBefore[(size_t) i])
            setParameterByIndex (i, record, HostNotice::later);
    }

    if (const auto selected = snapshotHistory.getSelected(); selected != currentSnapshot.load())
        setParameterByIndex (hostIndices.snapshot, (float) selected, HostNotice::later);

    {
        const juce::ScopedLock sl (processorLock);
        writeSnapshotToParameters (currentSnapshot.load());
    }

    snapshotEditsRecorded = snapshotEdits.load();
    snapshotHistory.restart (currentSnapshot.load());
    requestPresetModifiedMark();
    return true;
}
