#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/HexaParams.h"
#include "engine/SeqCtrlParams.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/** The undo history of the user's edits: which snapshot is selected, what each snapshot holds and
    the value of each parameter that lives in no snapshot.

    The history keeps a point, all of those as they were when it last looked, and compares them
    with what they are now. What the user changed since (each value set on the message thread by
    the editor's controls and commands, in the snapshot it was set in) becomes a step of the undo
    manager's current transaction, or joins the step already there: a step holds, once, each value
    it changed, before and after. What changed otherwise (host automation, the MIDI keys, the
    chainer, a restore), in whichever snapshot, moves the point along and makes no step: however
    long a host automates, the history holds no more than it did, and a step never takes back a
    value that the host set beside the user's.

    Taking a step back writes back the values it holds as they were before it, and the selection
    if the step changed it; making it again writes them as they were after it. Snapshots' values
    go straight into the snapshots, each through its own binding, which derives the flags of a
    source or a depth as the user's set did; the selection and the parameters' values are handed
    to the owner (takeReplayedValues), which sets them.

    [message thread] */
class EditHistory
{
public:
    /** What the user edited since the history last looked: each value by itself. */
    struct Edits
    {
        std::uint32_t wholeSnapshots = 0;          // bit s: every value of snapshot s (a copy onto it)
        bool selection = false;
        std::vector<bool> values;                  // by parameter index, for values that live in no snapshot
        std::vector<std::uint32_t> snapshotValues; // by parameter index, bit s: its value in snapshot s

        bool any() const noexcept;
    };

    /** readParameter gives a parameter's value, by index of numParameters, in its own units. */
    EditHistory (juce::UndoManager& undoManager, SeqCtrlParams& seqCtrl, HexaParams& hexa,
                 int numParameters, std::function<float (int)> readParameter);
    ~EditHistory();

    /** Looks at what changed since the point: the user's edits make a step in the current
        transaction, or join its step; the rest moves the point along. */
    void record (int selected, const Edits& edits);

    /** Takes what is now, with selected, as the history's point, without a step: once a step
        has been taken back or made again. */
    void restart (int selected);

    /** [any thread] Keeps what is now, with selected, as the point a load leaves, for the message
        thread to begin the history from (takeLoaded), however long after: the edits made after
        the load are a step from it. Allocates nothing; false, with nothing kept, when it cannot
        be taken without (the history's size changed). Made under a lock of its own that nothing
        else is waited for under. */
    bool noteLoaded (int selected) noexcept;

    /** Begins the history from the point the last load left, if one is waiting: true when it
        did. The caller clears the undo manager's steps, which belong to the state before it. */
    bool takeLoaded();

    /** What the step just taken back or made again left to set: the snapshot to select, if it
        changed the selection, and each parameter's value by index. */
    struct Replayed
    {
        std::optional<int> selection;
        std::vector<std::pair<int, float>> values;
    };

    Replayed takeReplayedValues() noexcept { return std::exchange (replayed, {}); }

private:
    class Step;

    /** The selection, every snapshot's values snapshot by snapshot (the sequencer controls'
        properties, then the Hexa's) and every parameter's value. */
    struct Contents
    {
        int selected = 0;
        std::vector<double> values;
    };

    Contents capture (int selected) const;
    void captureSnapshots (double* values) const;
    void captureParameters (double* values) const;
    size_t valuesPerSnapshot() const noexcept;
    size_t numSnapshotValues() const noexcept;
    bool isEdited (size_t slot, const Edits& edits) const;
    /** The parameter index of each value of a snapshot, by its place there (-1 for a flag that
        no parameter sets, which storing a source or a depth derives). */
    const std::vector<int>& parameterOfPlace() const;
    /** The property at place in a snapshot: the sequencer controls', then the Hexa's. */
    const SnapshotTrees::Property& propertyAt (size_t place) const noexcept;
    bool isFlagPlace (size_t place) const noexcept;
    /** Stores value into the value at place of snapshot, through its binding. */
    void writeValue (int snapshot, size_t place, double value);
    void readSnapshot (int snapshot, double* values) const;

    juce::UndoManager& undoManager;
    SeqCtrlParams& seqCtrl;
    HexaParams& hexa;
    const int numParameters;
    const std::function<float (int)> readParameter;

    Contents recorded;
    std::vector<double> now;   // what record compares with the point, kept to be filled again

    /** The point the last load left, sized once, and whether it waits to be taken. */
    juce::SpinLock loadedLock;
    Contents loaded;
    bool loadedWaits = false;
    Replayed replayed;
    mutable std::vector<int> parameterOfPlaceInSnapshot;

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};
