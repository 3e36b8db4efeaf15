#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModDepthCurves.h"
#include "common/ModulatableValue.h"
#include "common/ParamBindings.h"
#include "engine/SnapshotTrees.h"

/** The modulatable groups of the Hexa settings. */
enum class HexaGroup : int
{
    pitch,         /**< 7 cells, two slots each */
    stepAct,       /**< 5 weights, one slot each */
    centerStepAct, /**< 7 weights, one slot each */
    stepOct,       /**< 5 weights, one slot each */
    trigProb,      /**< two slots, double precision */
    slurProb,      /**< two slots */
    accProb        /**< two slots */
};

/** The Hexa sequencer's settings of one snapshot.
    Written by the parameter dispatch and the snapshot reader (any thread, atomic exchanges),
    read by the Hexa engine on the audio thread with plain loads.

    The pitches and the three probabilities are modulatable values with two slots; the weights
    keep one slot each in arrays of their own. Depths are kept twice: `...Depth` holds
    depthCurve(knob depth), the value the engine uses; `...RawDepth` holds the knob depth as set,
    the value to hand back to the host parameter and to save, so that no depth is shaped more
    than once on its way to the engine. */
struct HexaSnapshot
{
    static constexpr int numCells = 7;
    static constexpr int numStepActs = 5;
    static constexpr int numCenterStepActs = 7;
    static constexpr int numStepOcts = 5;
    static constexpr int numSlots = ModulatableValue::numSlots;

    template <typename T, size_t N>
    using Atomics = std::array<std::atomic<T>, N>;

    using Cells = std::array<ModulatableValue, numCells>;

    /** One field of every pitch cell seen as an array of its own: pitchDepth[c] is the pair of
        depths of cell c. */
    template <typename Field, Field ModulatableValue::*member>
    class CellField
    {
    public:
        explicit CellField (Cells& cellsToShow) noexcept : cells (cellsToShow) {}

        Field& operator[] (size_t cell) const noexcept { return cells[cell].*member; }
        size_t size() const noexcept { return cells.size(); }

    private:
        Cells& cells;
    };

    explicit HexaSnapshot (int snapshotIndex = 0) noexcept;

    /** Copies only the index; every other field gets its default. */
    HexaSnapshot (const HexaSnapshot& other) noexcept;

    /** Copies every field but the index, each with an atomic store. */
    HexaSnapshot& operator= (const HexaSnapshot& other) noexcept;

    /** Every field but the index back to its default. */
    void resetToDefaults() noexcept;

    /** The knob depth of one slot (entry = cell or weight number from 0; 0 for the probabilities). */
    double getRawDepth (HexaGroup group, int entry, int slot) const noexcept;

    /** Sets the snapshot's 131 properties on tree (depths as knob values); nothing is written to an
        invalid tree, nor by a snapshot that belongs to no HexaParams. */
    void writeToTree (juce::ValueTree& tree) const;

    /** Reads every field from tree with the fallbacks for missing properties; the depths the engine
        uses are shaped from the knob values read. */
    void readFromTree (const juce::ValueTree& tree);

    int index = 0;

    /** The saved properties, set by the owning HexaParams: the depths are shaped with its depth
        curves, so the list lives with them. A copy does not take it. */
    const SnapshotTrees::PropertyList* treeProperties = nullptr;

    /** The pitch of each cell, 0..12 semitones above the base note. */
    Cells pitchCells;

    Atomics<float, numStepActs> stepAct {};
    Atomics<float, numStepActs> stepActDepth {};
    Atomics<float, numStepActs> stepActRawDepth {};
    Atomics<int, numStepActs> stepActSource {};
    Atomics<bool, numStepActs> stepActModActive {};

    Atomics<float, numCenterStepActs> centerStepAct {};
    Atomics<float, numCenterStepActs> centerStepActDepth {};
    Atomics<float, numCenterStepActs> centerStepActRawDepth {};
    Atomics<int, numCenterStepActs> centerStepActSource {};
    Atomics<bool, numCenterStepActs> centerStepActModActive {};

    Atomics<float, numStepOcts> stepOct {};
    Atomics<float, numStepOcts> stepOctDepth {};
    Atomics<float, numStepOcts> stepOctRawDepth {};
    Atomics<int, numStepOcts> stepOctSource {};
    Atomics<bool, numStepOcts> stepOctModActive {};

    /** The probability that a fired step sounds; value and depths in double precision. */
    BasicModulatableValue<double> trigger { 1.0 };

    /** The probabilities of a slurred and of an accented note. */
    ModulatableValue slur { 0.0f };
    ModulatableValue accent { 0.0f };

    std::atomic<bool> stepActAnyModActive { false };
    std::atomic<bool> centerStepActAnyModActive { false };
    std::atomic<bool> stepOctAnyModActive { false };

    // The same fields under the names the Hexa engine reads.
    CellField<std::atomic<float>, &ModulatableValue::value> pitch { pitchCells };
    CellField<Atomics<float, numSlots>, &ModulatableValue::depth> pitchDepth { pitchCells };
    CellField<Atomics<float, numSlots>, &ModulatableValue::rawDepth> pitchRawDepth { pitchCells };
    CellField<Atomics<int, numSlots>, &ModulatableValue::source> pitchSource { pitchCells };
    CellField<std::atomic<bool>, &ModulatableValue::modActive> pitchModActive { pitchCells };

    std::atomic<double>& trigProb = trigger.value;
    Atomics<double, numSlots>& trigProbDepth = trigger.depth;
    Atomics<double, numSlots>& trigProbRawDepth = trigger.rawDepth;
    Atomics<int, numSlots>& trigProbSource = trigger.source;
    std::atomic<bool>& trigProbModActive = trigger.modActive;

    std::atomic<float>& slurProb = slur.value;
    Atomics<float, numSlots>& slurProbDepth = slur.depth;
    Atomics<float, numSlots>& slurProbRawDepth = slur.rawDepth;
    Atomics<int, numSlots>& slurProbSource = slur.source;
    std::atomic<bool>& slurProbModActive = slur.modActive;

    std::atomic<float>& accProb = accent.value;
    Atomics<float, numSlots>& accProbDepth = accent.depth;
    Atomics<float, numSlots>& accProbRawDepth = accent.rawDepth;
    Atomics<int, numSlots>& accProbSource = accent.source;
    std::atomic<bool>& accProbModActive = accent.modActive;
};

/** The Hexa settings for twelve snapshots.
    Written by the parameter dispatch on whichever thread changes a parameter; read by the
    Hexa engine on the audio thread without a lock. */
class HexaParams
{
public:
    static constexpr int numSnapshots = 12;
    static constexpr int numIds = 101;

    HexaParams();
    ~HexaParams() = default;

    /** Binds the 101 ids in handler order, and the saved snapshot's properties to the same fields.
        The constructor does it once; doing it again rebuilds the same bindings. */
    void buildIds();

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** Stores the value when id is ours and returns true; otherwise false and nothing stored. */
    bool setParameterIfOwned (const juce::String& id, float value, int snapshot);

    /** Stores one value into snapshots[snapshot]; depths are stored as knob value and shaped.
        An id that is not ours is ignored. */
    void setParameter (const juce::String& id, float value, int snapshot);

    /** Recomputes the mod-active flag of one entry and, for the weight groups, the group's any-flag. */
    void updateModActive (HexaGroup group, int entry, int snapshot);

    /** Every snapshot back to its defaults; indices untouched. */
    void resetToDefaults();

    /** Rebuilds snapshotTree with one "snapN" child per snapshot that differs from the default. */
    void saveSnapshots();

    /** Reads the twelve snapshots from "snap1".."snap12" of tree; a missing child resets to defaults. */
    void loadSnapshots (const juce::ValueTree& tree);

    using Snapshots = std::array<HexaSnapshot, numSnapshots>;

    /** Reads tree as loadSnapshots does, but into snapshots apart from this record's: a restore
        reads everything before it changes anything, and then copies them in without allocating. */
    void readSnapshots (const juce::ValueTree& tree, Snapshots& into) const;

    Snapshots snapshots;
    ModDepthCurvesRef depthCurves;

    /** The ids in handler order, each bound to its field in a snapshot. */
    ParamBindings bindings;

    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree { "Hexa_Snapshot" };
    juce::ValueTree defaultSnapshotTree { "DefaultTree" };

private:
    void bindProbability (const juce::String& base, HexaGroup group);
    /** Adds every id to a table of this record's own. */
    void bindAll();

    /** The saved snapshot's properties in writer order, named by the ids bindAll added. */
    SnapshotTrees::PropertyList makeSnapshotProperties();

    /** The properties, shared by every record of the process. */
    std::shared_ptr<const SnapshotTrees::PropertyList> snapshotProperties;

    JUCE_DECLARE_NON_COPYABLE (HexaParams)
};
