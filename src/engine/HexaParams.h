#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModDepthCurves.h"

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

    Depths are kept twice: `...Depth` holds depthCurve(knob depth), the value the engine uses;
    `...RawDepth` holds the knob depth as set, the value to hand back to the host parameter
    and to save, so that no depth is shaped more than once on its way to the engine. */
struct HexaSnapshot
{
    static constexpr int numCells = 7;
    static constexpr int numStepActs = 5;
    static constexpr int numCenterStepActs = 7;
    static constexpr int numStepOcts = 5;
    static constexpr int numSlots = 2;

    template <typename T, size_t N>
    using Atomics = std::array<std::atomic<T>, N>;

    explicit HexaSnapshot (int snapshotIndex = 0) noexcept;

    /** Copies only the index; every other field gets its default. */
    HexaSnapshot (const HexaSnapshot& other) noexcept;

    /** Copies every field but the index, each with an atomic store. */
    HexaSnapshot& operator= (const HexaSnapshot& other) noexcept;

    /** Every field but the index back to its default. */
    void resetToDefaults() noexcept;

    /** The knob depth of one slot (entry = cell or weight number from 0; 0 for the probabilities). */
    double getRawDepth (HexaGroup group, int entry, int slot) const noexcept;

    /** Sets the snapshot's 131 properties on tree (depths as knob values). */
    void writeToTree (juce::ValueTree& tree) const;

    /** Reads every field from tree with the fallbacks for missing properties; the depths the
        engine uses are shaped from the knob values read. */
    void readFromTree (const juce::ValueTree& tree, const ModDepthCurves& curves);

    int index = 0;

    Atomics<float, numCells> pitch {};
    std::array<Atomics<float, numSlots>, numCells> pitchDepth {};
    std::array<Atomics<float, numSlots>, numCells> pitchRawDepth {};
    std::array<Atomics<int, numSlots>, numCells> pitchSource {};
    Atomics<bool, numCells> pitchModActive {};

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

    std::atomic<double> trigProb { 1.0 };
    Atomics<double, numSlots> trigProbDepth {};
    Atomics<double, numSlots> trigProbRawDepth {};
    Atomics<int, numSlots> trigProbSource {};
    std::atomic<bool> trigProbModActive { false };

    std::atomic<float> slurProb { 0.0f };
    Atomics<float, numSlots> slurProbDepth {};
    Atomics<float, numSlots> slurProbRawDepth {};
    Atomics<int, numSlots> slurProbSource {};
    std::atomic<bool> slurProbModActive { false };

    std::atomic<float> accProb { 0.0f };
    Atomics<float, numSlots> accProbDepth {};
    Atomics<float, numSlots> accProbRawDepth {};
    Atomics<int, numSlots> accProbSource {};
    std::atomic<bool> accProbModActive { false };

    std::atomic<bool> stepActAnyModActive { false };
    std::atomic<bool> centerStepActAnyModActive { false };
    std::atomic<bool> stepOctAnyModActive { false };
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

    /** Fills the 101 ids in handler order. */
    void buildIds();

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

    std::array<HexaSnapshot, numSnapshots> snapshots;
    ModDepthCurvesRef depthCurves;
    juce::StringArray ids;
    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree { "Hexa_Snapshot" };
    juce::ValueTree defaultSnapshotTree { "DefaultTree" };

private:
    enum class Kind
    {
        value,
        source,
        depth
    };

    struct IdTarget
    {
        Kind kind = Kind::value;
        HexaGroup group = HexaGroup::pitch;
        int entry = 0;
        int slot = 0;
    };

    void addId (const juce::String& id, IdTarget target);
    void addWeightIds (const juce::String& base, HexaGroup group, int count);
    void addProbabilityIds (const juce::String& base, HexaGroup group);
    void store (const IdTarget& t, float value, int snapshot);

    std::array<IdTarget, numIds> targets {};

    JUCE_DECLARE_NON_COPYABLE (HexaParams)
};
