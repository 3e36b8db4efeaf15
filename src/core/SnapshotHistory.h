#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/HexaParams.h"
#include "engine/SeqCtrlParams.h"

#include <vector>

/** The undo history's own record of the snapshots: which one is selected, and what each holds.

    The value-tree state records the parameters' values, and a value that lives in a snapshot is
    only the selected snapshot's, shown: replayed, it cannot tell which snapshot it belongs to, nor
    a value the user set from one a selection pushed. So each undo step also holds, once, the
    selection and the whole content of every snapshot that changed during it, before and after.
    Taking a step back writes back the snapshots as they were before it and selects the snapshot
    then selected; making it again, as they were after it. What the value-tree state replayed of
    those values is the parameters' business, which the selected snapshot settles.

    [message thread] */
class SnapshotHistory
{
public:
    SnapshotHistory (juce::UndoManager& undoManager, SeqCtrlParams& seqCtrl, HexaParams& hexa);
    ~SnapshotHistory();

    /** Makes a step, in the undo manager's current transaction, of whatever changed since the
        last record: one step per transaction, which takes in each later change while its
        transaction stays the current one. */
    void record (int selected);

    /** Takes the snapshots as they are now, with selected, as the history's point, without a
        step: after a load, or once a step has been taken back or made again. */
    void restart (int selected);

    /** The selection as of the history's point: after a step taken back or made again, the one
        it holds. */
    int getSelected() const noexcept { return recorded.selected; }

private:
    class Step;

    /** The selection and every snapshot's values, snapshot by snapshot: the sequencer controls'
        properties, then the Hexa's. */
    struct Contents
    {
        int selected = 0;
        std::vector<double> values;
    };

    Contents capture (int selected) const;
    size_t valuesPerSnapshot() const noexcept;
    void writeSnapshot (int snapshot, const double* values);
    void applied (int selected);

    juce::UndoManager& undoManager;
    SeqCtrlParams& seqCtrl;
    HexaParams& hexa;

    Contents recorded;

    /** The step of the transaction recorded into last, owned by the undo manager: only compared
        with the manager's current actions, and used only while it is still one of them. */
    Step* lastStep = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SnapshotHistory)
};
