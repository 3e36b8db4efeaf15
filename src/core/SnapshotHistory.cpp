/*
 * Turns changes to the snapshots into undo steps by comparing their present values with the last
 * recorded point. Each record captures every snapshot into one flat array, then either extends the
 * step already made in the undo manager's current transaction or performs a new one. Undo and redo
 * write the held values back through the history and then move its selection, but leave the
 * recorded values as they were. So restart has to follow an undo or redo, or the next record would
 * compare with values from before the replay.
 */
#include "core/SnapshotHistory.h"

#include <algorithm>

namespace
{
    /** What the undo manager counts a step as: roughly one snapshot's values before and after.
        A step's size never changes, since the manager keeps the sum of its actions' sizes. */
    constexpr int stepSizeInUnits = 4096;

    const SnapshotTrees::PropertyList& propertiesOf (const SeqCtrlParams& params) noexcept
    {
        jassert (params.snapshots[0].treeProperties != nullptr);
        return *params.snapshots[0].treeProperties;
    }

    // HexaParams::buildIds gives every snapshot the same list, so the first one's speaks for them
    // all.
    const SnapshotTrees::PropertyList& propertiesOf (const HexaParams& params) noexcept
    {
        jassert (params.snapshots[0].treeProperties != nullptr);
        return *params.snapshots[0].treeProperties;
    }
}

//==============================================================================
class SnapshotHistory::Step final : public juce::UndoableAction
{
public:
    Step (SnapshotHistory& historyIn, const Contents& before, const Contents& after)
        : history (historyIn), selectedBefore (before.selected)
    {
        extend (before, after);
    }

    /** Takes in what changed from previous, the history's point when this step last recorded,
        to after. */
    void extend (const Contents& previous, const Contents& after)
    {
        const auto size = history.valuesPerSnapshot();
        selectedAfter = after.selected;

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        {
            // Snapshot s starts at s * size: with 100 values each, snapshot 2 covers 200 to 299.
            const auto first = (size_t) s * size;
            const auto* was = previous.values.data() + first;
            const auto* now = after.values.data() + first;
            auto* change = find (s);

            if (change == nullptr && std::equal (was, was + size, now))
                continue;

            // The before values are set once, at the snapshot's first change in this step; later
            // calls replace only after. A value going from 1 to 2 and then to 5 in one transaction
            // keeps before 1 and after 5, so a single undo returns to 1.
            if (change == nullptr)
                change = &changes.emplace_back (Change { s, { was, was + size }, {} });

            change->after.assign (now, now + size);
        }
    }

    bool perform() override
    {
        // The first call is the manager's as the step is recorded: it holds what is already so.
        if (! std::exchange (recording, false))
            apply (true);

        return true;
    }

    bool undo() override
    {
        apply (false);
        return true;
    }

    int getSizeInUnits() override { return stepSizeInUnits; }

private:
    /** One snapshot's values before and after the step. */
    struct Change
    {
        int snapshot;
        std::vector<double> before, after;
    };

    // The pointer goes into changes, so it holds only until the next emplace_back.
    Change* find (int snapshot) noexcept
    {
        const auto found = std::find_if (changes.begin(), changes.end(), [snapshot] (const Change& c) { return c.snapshot == snapshot; });
        return found != changes.end() ? &*found : nullptr;
    }

    void apply (bool forward)
    {
        for (const auto& change : changes)
            history.writeSnapshot (change.snapshot, (forward ? change.after : change.before).data());

        history.applied (forward ? selectedAfter : selectedBefore);
    }

    // The undo manager owns the step, so the history has to outlive any undo or redo of it.
    SnapshotHistory& history;
    // extend leaves this alone, so an undo selects what was selected before the step's first
    // change.
    const int selectedBefore;
    int selectedAfter = 0;
    std::vector<Change> changes;
    bool recording = true;

    JUCE_DECLARE_NON_COPYABLE (Step)
};

//==============================================================================
SnapshotHistory::SnapshotHistory (juce::UndoManager& um, SeqCtrlParams& seqCtrlIn, HexaParams& hexaIn)
    : undoManager (um), seqCtrl (seqCtrlIn), hexa (hexaIn)
{
}

SnapshotHistory::~SnapshotHistory() = default;

size_t SnapshotHistory::valuesPerSnapshot() const noexcept
{
    return propertiesOf (seqCtrl).size() + propertiesOf (hexa).size();
}

SnapshotHistory::Contents SnapshotHistory::capture (int selected) const
{
    const auto& seqCtrlProperties = propertiesOf (seqCtrl);
    const auto& hexaProperties = propertiesOf (hexa);
    Contents contents { selected, std::vector<double> ((size_t) SeqCtrlParams::numSnapshots * valuesPerSnapshot()) };
    auto* values = contents.values.data();

    for (size_t s = 0; s < (size_t) SeqCtrlParams::numSnapshots; ++s)
    {
        SnapshotTrees::capture (seqCtrlProperties, &seqCtrl.snapshots[s], values);
        values += seqCtrlProperties.size();
        SnapshotTrees::capture (hexaProperties, &hexa.snapshots[s], values);
        values += hexaProperties.size();
    }

    return contents;
}

// values points at one snapshot's run as capture lays it out, so the Hexa's part starts right
// after the sequencer controls' values.
void SnapshotHistory::writeSnapshot (int snapshot, const double* values)
{
    const auto& seqCtrlProperties = propertiesOf (seqCtrl);
    SnapshotTrees::assign (seqCtrlProperties, &seqCtrl.snapshots[(size_t) snapshot], values);
    SnapshotTrees::assign (propertiesOf (hexa), &hexa.snapshots[(size_t) snapshot], values + seqCtrlProperties.size());
}

void SnapshotHistory::applied (int selected)
{
    recorded.selected = selected;
    // A later record then makes a new step instead of extending one that has been replayed.
    lastStep = nullptr;
}

void SnapshotHistory::record (int selected)
{
    auto now = capture (selected);

    // Sizes differ on the first record, when nothing has been captured: with no earlier values to
    // go back to, the present ones become the point.
    if (now.values.size() != recorded.values.size())
    {
        restart (selected);
        return;
    }

    if (now.selected == recorded.selected && now.values == recorded.values)
        return;

    // The step of the current transaction, if this history made one there, takes the change in.
    juce::Array<const juce::UndoableAction*> current;
    undoManager.getActionsInCurrentTransaction (current);

    if (lastStep != nullptr && current.contains (lastStep))
    {
        lastStep->extend (recorded, now);
    }
    else
    {
        auto step = std::make_unique<Step> (*this, recorded, now);
        auto* made = step.get();

        // The manager takes ownership even when it refuses the step, so the pointer is kept only
        // on success.
        if (undoManager.perform (step.release()))
            lastStep = made;
    }

    recorded = std::move (now);
}

void SnapshotHistory::restart (int selected)
{
    recorded = capture (selected);
    lastStep = nullptr;
}
