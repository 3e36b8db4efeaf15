#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModulatableValue.h"
#include "common/ParamBindings.h"
#include "engine/KnobEasingTables.h"
#include "engine/SnapshotTrees.h"

/** The fifteen modulatable sequencer controls of a snapshot, in record order. */
enum class SeqCtrlGroup : int
{
    dir,
    clkMul,
    shuffle,
    strt,
    size,
    velo,
    gate,
    acc,
    reset,
    darkDir1,
    darkDir2,
    darkOct1,
    darkOct2,
    darkKnobRng,
    pShift
};

/** The sequencer controls of one snapshot.
    Written by the parameter dispatch and the snapshot reader (any thread), read by the
    main engine, the clock and the sequencer engines on the audio thread without a lock. */
struct SeqCtrlSnapshot
{
    static constexpr int numGroups = 15;

    explicit SeqCtrlSnapshot (int snapshotIndex = 0) noexcept;

    /** Copies only the index; every other field gets its default. */
    SeqCtrlSnapshot (const SeqCtrlSnapshot& other) noexcept;

    /** Copies every field but the index, each with an atomic store. */
    SeqCtrlSnapshot& operator= (const SeqCtrlSnapshot& other) noexcept;

    ModulatableValue& operator[] (SeqCtrlGroup g) noexcept { return groups[(size_t) g]; }
    const ModulatableValue& operator[] (SeqCtrlGroup g) const noexcept { return groups[(size_t) g]; }

    /** Every group, depth, source, flag back to the defaults; the index is kept. */
    void resetToDefaults() noexcept;

    /** Parameter id of group g ("seq_dir" ...), record order. */
    static const char* getGroupId (int g) noexcept;
    static float getDefaultValue (int g) noexcept;
    /** Whether the depths of group g are shaped when stored (dir, clkmul, shuffle, strt). */
    static bool isDepthShaped (int g) noexcept;

    /** Sets the snapshot's 92 properties on tree (depths as knob values); nothing is written to an
        invalid tree, nor by a snapshot that belongs to no SeqCtrlParams. */
    void writeToTree (juce::ValueTree& tree) const;

    /** Reads every field from tree, with the fallbacks for missing properties; the depths that are
        shaped at store are shaped again from the knob value. */
    void readFromTree (const juce::ValueTree& tree);

    int index = 0;
    std::array<ModulatableValue, numGroups> groups;
    std::atomic<bool> veloGlobalStep { false };
    std::atomic<bool> gateGlobalStep { false };

    /** The saved properties, set by the owning SeqCtrlParams: the depths are shaped with its easing
        tables, so the list lives with them. A copy does not take it. */
    const SnapshotTrees::PropertyList* treeProperties = nullptr;
};

/** The sequencer controls for twelve snapshots plus the globals shared by all of them.
    Written by the parameter dispatch on whichever thread changes a parameter (atomic
    exchanges); read by the audio thread with plain loads. The main engine writes
    currentSnapshot and clears dirty on the audio thread. */
class SeqCtrlParams
{
public:
    static constexpr int numSnapshots = 12;
    static constexpr int numIds = 83;

    SeqCtrlParams();
    ~SeqCtrlParams() = default;

    /** Binds the 83 ids in handler order, and the saved snapshot's properties to the same fields.
        The constructor does it once; doing it again rebuilds the same bindings. */
    void buildIds();

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** Stores the value when id is ours and returns true; otherwise false and nothing stored. */
    bool setParameterIfOwned (const juce::String& id, double value, int snapshot);

    /** Stores one value; per-snapshot ids write into snapshots[snapshot], globals ignore it.
        An id that is not ours is ignored. */
    void setParameter (const juce::String& id, double value, int snapshot);

    /** Recomputes modActive of one group (record order) of one snapshot. */
    void updateModActive (int group, int snapshot);

    /** Every snapshot back to its defaults; indices and globals untouched. */
    void resetToDefaults();

    /** The depth that is stored for the engines, for a knob depth of group g:
        sign(d) x E(|d|) for the four shaped groups, d otherwise. */
    float shapeDepth (int group, double knobDepth) const noexcept;

    /** sign(d) x E(|d|) with E = easing table 0; exactly 0 stays 0. */
    static float shapeWithEasing (const KnobEasingTables& easing, double knobDepth) noexcept;

    /** Rebuilds snapshotTree with one "snapN" child per snapshot that differs from the default. */
    void saveSnapshots();

    /** Reads the twelve snapshots from "snap1".."snap12" of tree; a missing child resets to defaults. */
    void loadSnapshots (const juce::ValueTree& tree);

    using Snapshots = std::array<SeqCtrlSnapshot, numSnapshots>;

    /** Reads tree as loadSnapshots does, but into snapshots apart from this record's: a restore
        reads everything before it changes anything, and then copies them in without allocating. */
    void readSnapshots (const juce::ValueTree& tree, Snapshots& into) const;

    Snapshots snapshots;

    std::atomic<bool> dirty { true };
    std::atomic<int> seqMode { 0 };
    std::atomic<int> currentSnapshot { 0 };
    std::atomic<int> clockDivision { 7 };
    std::atomic<int> clockType { 0 };        /**< 0 straight, 1 triplet, 2 dotted */
    std::atomic<bool> startPosHostSync { false };
    std::atomic<int> midiChannel { 1 };      /**< 1..16 */

    KnobEasingTablesRef knobEasing;

    /** The ids in handler order, each bound to its field (a snapshot's or a global one). */
    ParamBindings bindings;

    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree { "SeqCtrl_Snapshot" };
    juce::ValueTree defaultSnapshotTree { "DefaultTree" };

private:
    void bindGroup (int group);
    /** Adds every id to a table of this record's own. */
    void bindAll();

    /** The saved snapshot's properties in writer order, named by the ids bindAll added. */
    SnapshotTrees::PropertyList makeSnapshotProperties();

    /** The properties, shared by every record of the process. */
    std::shared_ptr<const SnapshotTrees::PropertyList> snapshotProperties;

    JUCE_DECLARE_NON_COPYABLE (SeqCtrlParams)
};
