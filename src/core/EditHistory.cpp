/*
 * Compares flat arrays of doubles to find what the user edited, and turns the differences into
 * undoable steps. A slot numbers each value: first every snapshot's values, snapshot by snapshot,
 * then the parameters' values, and capturing, filtering, merging and replaying all rely on that
 * one layout. record sets the present values against the recorded point, keeps the edited
 * differences and gives them to the undo manager as a Step. When the manager undoes or redoes it,
 * the Step writes snapshot values directly and queues the rest in replayed for the owner to
 * collect. A load takes a separate path, through a point guarded by its own lock.
 */
#include "core/EditHistory.h"

#include "core/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace
{
    const SnapshotTrees::PropertyList& propertiesOf (const SeqCtrlParams& params) noexcept
    {
        // Every snapshot is read and written through snapshot 0's list, so the pointer must be set
        // before an EditHistory is constructed: its constructor already sizes a buffer from it.
        jassert (params.snapshots[0].treeProperties != nullptr);
        return *params.snapshots[0].treeProperties;
    }

    const SnapshotTrees::PropertyList& propertiesOf (const HexaParams& params) noexcept
    {
        jassert (params.snapshots[0].treeProperties != nullptr);
        return *params.snapshots[0].treeProperties;
    }

    // NaN compares unequal to itself, so with == alone a value that stays NaN would look changed
    // at every record.
    bool isSameValue (double a, double b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }
}

bool EditHistory::Edits::any() const noexcept
{
    return wholeSnapshots != 0 || selection || std::find (values.begin(), values.end(), true) != values.end()
           || std::any_of (snapshotValues.begin(), snapshotValues.end(), [] (std::uint32_t s) { return s != 0; });
}

//==============================================================================
/** The user's changes of one transaction: each value once, by its slot in the history's
    contents, before and after, and the selection before and after if it changed. A step is never
    changed once the undo manager holds it, so that the manager's count of its size stays true: a
    later change in the same transaction is a step of its own, which the manager merges with this
    one into a new step (createCoalescedAction). */
class EditHistory::Step final : public juce::UndoableAction
{
public:
    struct Change
    {
        // With 10 values per snapshot, slot 23 is place 3 of snapshot 2 (23 / 10 and 23 % 10);
        // slots from numSnapshotValues() on are parameter indices plus that offset.
        std::uint32_t slot;
        double before, after;
    };

    struct Selection
    {
        int before, after;
    };

    /** recorded: the step holds what is already so, and the manager's first perform changes
        nothing. */
    Step (EditHistory& historyIn, std::vector<Change> changesIn, std::optional<Selection> selectionIn, bool recorded)
        : history (historyIn), changes (std::move (changesIn)), selection (selectionIn), recording (recorded)
    {
    }

    bool perform() override
    {
        // The exchange clears the flag, so only the manager's first perform is skipped and a later
        // redo does write the values.
        if (! std::exchange (recording, false))
            apply (true);

        return true;
    }

    bool undo() override
    {
        apply (false);
        return true;
    }

    int getSizeInUnits() override { return (int) (sizeof (*this) + changes.size() * sizeof (Change)); }

    // Returning null leaves the two actions separate in the transaction. The merged step starts
    // with recorded false because the manager stores it without performing it, so its first
    // perform is a redo that must write.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* nextAction) override
    {
        auto* next = dynamic_cast<Step*> (nextAction);

        if (next == nullptr || &next->history != &history)
            return nullptr;

        return new Step (history, mergedChanges (*next), mergedSelection (*next), false);
    }

private:
    /** Both lists in slot order, each slot once: its value before this step and after next. */
    std::vector<Change> mergedChanges (const Step& next) const
    {
        std::vector<Change> merged;
        merged.reserve (changes.size() + next.changes.size());
        auto earlier = changes.begin();
        auto later = next.changes.begin();

        // A merge of two ascending lists: slot 3 going 1 to 2, then 3 going 2 to 5 and 8 going 0
        // to 1, gives 3 going 1 to 5 and 8 going 0 to 1. In the shared case the braces evaluate
        // left to right, so the slot is read before earlier moves on.
        while (earlier != changes.end() || later != next.changes.end())
        {
            if (later == next.changes.end() || (earlier != changes.end() && earlier->slot < later->slot))
                merged.push_back (*earlier++);
            else if (earlier == changes.end() || later->slot < earlier->slot)
                merged.push_back (*later++);
            else
                merged.push_back ({ earlier->slot, (earlier++)->before, (later++)->after });
        }

        return merged;
    }

    std::optional<Selection> mergedSelection (const Step& next) const
    {
        if (! selection.has_value())
            return next.selection;

        if (! next.selection.has_value())
            return selection;

        // Selecting 0 to 2 and then 2 to 5 becomes 0 to 5.
        return Selection { selection->before, next.selection->after };
    }

    // Writes the after values when forward, the before values otherwise. Parameter values and the
    // selection are only left in history.replayed, where they pile up over all steps of a
    // transaction until takeReplayedValues empties it; entries are appended in the order the steps
    // run.
    void apply (bool forward)
    {
        const auto perSnapshot = history.valuesPerSnapshot();
        const auto snapshotValues = history.numSnapshotValues();
        const auto valueOf = [forward] (const Change& c) { return forward ? c.after : c.before; };
        auto change = changes.begin();

        // A snapshot's values each by itself, its flags last, so that a flag that a copy brought
        // keeps its value, while the values derive their own flags as the user's sets did.
        while (change != changes.end() && change->slot < snapshotValues)
        {
            const auto s = change->slot / perSnapshot;
            const auto first = change;

            // Slots ascend, so one snapshot's changes form an unbroken run from first up to
            // change.
            while (change != changes.end() && change->slot < snapshotValues && change->slot / perSnapshot == s)
                ++change;

            for (const auto flags : { false, true })
                for (auto c = first; c != change; ++c)
                    if (history.isFlagPlace (c->slot - s * perSnapshot) == flags)
                        history.writeValue ((int) s, c->slot - s * perSnapshot, valueOf (*c));
        }

        // The cast loses nothing: these doubles were widened from the floats readParameter
        // returned.
        for (; change != changes.end(); ++change)
            history.replayed.values.emplace_back ((int) (change->slot - snapshotValues), (float) valueOf (*change));

        if (selection.has_value())
            history.replayed.selection = forward ? selection->after : selection->before;
    }

    // The undo manager keeps steps that refer to the history, so it must not perform or undo them
    // once the history is gone.
    EditHistory& history;
    // Ascending by slot with no slot twice, as record's upward scan and mergedChanges produce it;
    // both merging and apply depend on this.
    const std::vector<Change> changes;
    const std::optional<Selection> selection;
    bool recording;

    JUCE_DECLARE_NON_COPYABLE (Step)
};

//==============================================================================
EditHistory::EditHistory (juce::UndoManager& um, SeqCtrlParams& seqCtrlIn, HexaParams& hexaIn,
                          int numParametersIn, std::function<float (int)> readParameterIn)
    : undoManager (um), seqCtrl (seqCtrlIn), hexa (hexaIn), numParameters (numParametersIn),
      readParameter (std::move (readParameterIn))
{
    // A load on any thread keeps its point here without allocating.
    loaded.values.resize (numSnapshotValues() + (size_t) numParameters);
}

EditHistory::~EditHistory() = default;

size_t EditHistory::valuesPerSnapshot() const noexcept
{
    return propertiesOf (seqCtrl).size() + propertiesOf (hexa).size();
}

size_t EditHistory::numSnapshotValues() const noexcept
{
    return (size_t) SeqCtrlParams::numSnapshots * valuesPerSnapshot();
}

void EditHistory::readSnapshot (int snapshot, double* values) const
{
    const auto& seqCtrlProperties = propertiesOf (seqCtrl);
    SnapshotTrees::capture (seqCtrlProperties, &seqCtrl.snapshots[(size_t) snapshot], values);
    SnapshotTrees::capture (propertiesOf (hexa), &hexa.snapshots[(size_t) snapshot], values + seqCtrlProperties.size());
}

// With 6 sequencer properties, place 7 is the Hexa's property 1.
const SnapshotTrees::Property& EditHistory::propertyAt (size_t place) const noexcept
{
    const auto& seqCtrlProperties = propertiesOf (seqCtrl);
    return place < seqCtrlProperties.size() ? seqCtrlProperties[place] : propertiesOf (hexa)[place - seqCtrlProperties.size()];
}

bool EditHistory::isFlagPlace (size_t place) const noexcept
{
    return SnapshotTrees::isFlag (propertyAt (place));
}

void EditHistory::writeValue (int snapshot, size_t place, double value)
{
    // The object must be the one propertyAt's binding belongs to, since the binding receives it as
    // an untyped pointer; both therefore split at the same place.
    const auto inSeqCtrl = place < propertiesOf (seqCtrl).size();
    void* object = inSeqCtrl ? static_cast<void*> (&seqCtrl.snapshots[(size_t) snapshot])
                             : static_cast<void*> (&hexa.snapshots[(size_t) snapshot]);
    propertyAt (place).binding.store (value, object);
}

const std::vector<int>& EditHistory::parameterOfPlace() const
{
    // Filled on first use into a mutable member without a lock, so it belongs to the message
    // thread; noteLoaded, which may run elsewhere, does not come through here.
    if (parameterOfPlaceInSnapshot.empty())
    {
        const auto& table = ParameterTable::shared();

        for (size_t place = 0; place < valuesPerSnapshot(); ++place)
            parameterOfPlaceInSnapshot.push_back (table.indexOf (propertyAt (place).key.toString()));
    }

    return parameterOfPlaceInSnapshot;
}

void EditHistory::captureSnapshots (double* values) const
{
    for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        readSnapshot (s, values + (size_t) s * valuesPerSnapshot());
}

void EditHistory::captureParameters (double* values) const
{
    for (int i = 0; i < numParameters; ++i)
        values[i] = (double) readParameter (i);
}

EditHistory::Contents EditHistory::capture (int selected) const
{
    Contents contents { selected, std::vector<double> (numSnapshotValues() + (size_t) numParameters) };
    captureSnapshots (contents.values.data());
    captureParameters (contents.values.data() + numSnapshotValues());
    return contents;
}

// Whether the user's edits cover this slot. A value with a negative parameter index counts only
// through wholeSnapshots, so a flag derived from an ordinary set stays out of the step and is
// derived again on replay.
bool EditHistory::isEdited (size_t slot, const Edits& edits) const
{
    const auto snapshotValues = numSnapshotValues();

    if (slot < snapshotValues)
    {
        // The masks have 32 bits, so the shifts need snapshot numbers below 32. An entry of 4 in
        // snapshotValues marks that parameter in snapshot 2 alone.
        const auto snapshot = (unsigned) (slot / valuesPerSnapshot());

        if (((edits.wholeSnapshots >> snapshot) & 1u) != 0)
            return true;

        const auto index = parameterOfPlace()[slot % valuesPerSnapshot()];
        return index >= 0 && (size_t) index < edits.snapshotValues.size() && ((edits.snapshotValues[(size_t) index] >> snapshot) & 1u) != 0;
    }

    const auto index = slot - snapshotValues;
    // A vector shorter than the index, an empty one included, means not edited.
    return index < edits.values.size() && edits.values[index];
}

void EditHistory::record (int selected, const Edits& edits)
{
    const auto snapshotValues = numSnapshotValues();

    // Holds on the first call, when no point exists yet: there is nothing to compare with, so this
    // only sets the point and makes no step, whatever edits says.
    if (recorded.values.size() != snapshotValues + (size_t) numParameters)
    {
        restart (selected);
        return;
    }

    now.resize (recorded.values.size());
    captureSnapshots (now.data());
    captureParameters (now.data() + snapshotValues);

    std::vector<Step::Change> changes;

    // A slot needs both a real difference and an edit mark: a value set and then put back before
    // this call makes no change.
    if (edits.any())
        for (size_t slot = 0; slot < now.size(); ++slot)
            if (! isSameValue (now[slot], recorded.values[slot]) && isEdited (slot, edits))
                changes.push_back ({ (std::uint32_t) slot, recorded.values[slot], now[slot] });

    std::optional<Step::Selection> selection;

    if (edits.selection && selected != recorded.selected)
        selection = Step::Selection { recorded.selected, selected };

    // What the user did not change is the point's from now on, and no step of anyone's.
    recorded.selected = selected;
    // The changes above have already copied their before values, so the old point's memory can
    // serve as the next call's buffer.
    recorded.values.swap (now);

    // The manager takes ownership of the step. Passing true makes its immediate perform write
    // nothing, as the values are already in place.
    if (! changes.empty() || selection.has_value())
        undoManager.perform (new Step (*this, std::move (changes), selection, true));
}

void EditHistory::restart (int selected)
{
    recorded = capture (selected);
}

bool EditHistory::noteLoaded (int selected) noexcept
{
    const juce::SpinLock::ScopedLockType sl (loadedLock);

    // Checked before anything is written, so a refusal leaves an earlier waiting point intact.
    // Past it, the captures fill existing memory; a second load before takeLoaded replaces the
    // first.
    if (loaded.values.size() != numSnapshotValues() + (size_t) numParameters)
        return false;

    loaded.selected = selected;
    captureSnapshots (loaded.values.data());
    captureParameters (loaded.values.data() + numSnapshotValues());
    loadedWaits = true;
    return true;
}

bool EditHistory::takeLoaded()
{
    // Held during the copy too, so a load on another thread cannot overwrite the point halfway
    // through.
    const juce::SpinLock::ScopedLockType sl (loadedLock);

    if (! std::exchange (loadedWaits, false))
        return false;

    // The point is copied rather than swapped, so that the next load finds its room.
    recorded.selected = loaded.selected;
    recorded.values = loaded.values;
    return true;
}
