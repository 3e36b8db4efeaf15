#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModulatableValue.h"
#include "common/ParamBindings.h"

/** Sixteen per-step modulatable values of one family (pitch, octave, ...). */
using StepValues = std::array<ModulatableValue, 16>;

/** Sixteen per-step plain values of one family. */
template <typename T>
using StepFlags = std::array<std::atomic<T>, 16>;

/** Rules shared by the sequencer parameter states: sizes, defaults, and the bindings of the
    per-step families, all of them fields of a snapshot (the prototype the bindings are taken from). */
struct SeqStateStore
{
    static constexpr int numSteps = 16;
    static constexpr int numSnapshots = 12;

    /** Size of a modulated family's block of ids: 16 values, then 16 x slots sources and as many depths. */
    static constexpr int familySize (int slots) noexcept { return numSteps * (1 + 2 * slots); }

    /** base + N for the sixteen steps, each bound by bindStep (step from 0) and placed in the prototype snapshot. */
    template <typename BindStep>
    static void bindSteps (ParamBindings& bindings, const juce::String& base, const void* prototype, BindStep&& bindStep)
    {
        for (int n = 1; n <= numSteps; ++n)
            bindings.add (base + juce::String (n), bindStep ((size_t) n - 1).inSnapshot (prototype));
    }

    /** base + N + "_modsrc" + M for every step (the slots of a step adjacent), then the same with "_moddep". */
    static void bindSlots (ParamBindings& bindings, const juce::String& base, StepValues& family, int slots, const void* prototype);

    /** The sixteen value ids of a family followed by their slot ids. */
    static void bindModulatedFamily (ParamBindings& bindings, const juce::String& base, StepValues& family, int slots, const void* prototype);

    static void resetAll (StepValues& family, float defaultValue) noexcept;

    template <typename T>
    static void resetAll (StepFlags<T>& flags, T defaultValue) noexcept
    {
        for (auto& f : flags)
            f.store (defaultValue);
    }

    /** Adds default-tree properties for a family: base + N = defaultValue for every step and, when slots > 0,
        base + "_modactivestate" + N and base + N + "_modsrc" / "_moddep" + M = 0.0. */
    static void addFamilyDefaults (juce::ValueTree& tree, const juce::String& base, const juce::var& defaultValue,
                                   int slots, bool withModActive);

    /** The "DefaultTree" that addDefaults (tree) fills: each kind of state (each type of
        addDefaults, which must not depend on the instance) fills its tree once per process, and
        every state of the kind reads that one, which nothing writes afterwards. */
    template <typename AddDefaults>
    static const juce::ValueTree& sharedDefaults (AddDefaults&& addDefaults)
    {
        static const juce::ValueTree defaults = [&addDefaults]
        {
            juce::ValueTree tree ("DefaultTree");
            addDefaults (tree);
            return tree;
        }();

        return defaults;
    }
};

/** Pitch (two slots), octave, velocity and gate (one slot each) of sixteen steps: the families that lead
    the Step16 and M5816 snapshots, with their shared ids (prefix + "_pitch" ...), bindings and defaults.
    Written by the parameter dispatch (any thread, atomic exchanges), read by the engine on the audio thread.
*/
struct StepVoiceSnapshot
{
    static constexpr int numIds = SeqStateStore::familySize (2) + 3 * SeqStateStore::familySize (1);   // 224
    static constexpr float defaultVelocity = 0.63f;
    static constexpr float defaultGate = 0.5f;

    StepVoiceSnapshot() noexcept { resetVoiceToDefaults(); }

    void resetVoiceToDefaults() noexcept;

    /** Binds the voice families' ids to this snapshot's fields; prototype is the whole snapshot that
        holds this one, the one the record's bindings are taken from. */
    void bindVoice (ParamBindings& bindings, const juce::String& prefix, const void* prototype);

    static void addVoiceDefaults (juce::ValueTree& tree, const juce::String& prefix);

    int index = 0;
    StepValues pitch, octave, velocity, gate;
};

/** What every sequencer parameter state shares: twelve snapshots (each knowing its index), the ids
    bound to the snapshots' fields, and the two trees. Derived binds its ids in buildIds (taking the
    fields of snapshots[0] as the prototype) and provides the defaults.
    Stores run on any thread (atomic exchanges); one id lookup per store, no allocation, no lock.
*/
template <typename Snapshot>
class SeqStateParams
{
public:
    static constexpr int numSnapshots = SeqStateStore::numSnapshots;

    /** When the id is ours, stores the value into the given snapshot and returns true; otherwise false. */
    bool setParameterIfOwned (const juce::String& id, float value, int snapshot)
    {
        return bindings.storeIfOwned (id, value, snapshot);
    }

    /** Stores the value into the field the id names; a foreign id is ignored. */
    void setParameter (const juce::String& id, float value, int snapshot)
    {
        bindings.storeIfOwned (id, value, snapshot);
    }

    /** Writes the defaults into all twelve snapshots, keeping their indices. */
    void resetToDefaults() noexcept
    {
        for (auto& s : snapshots)
            s.resetToDefaults();
    }

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::array<Snapshot, numSnapshots> snapshots;
    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree;                       /**< stays empty */

    /** The defaults, shared by every state of the kind; read-only. */
    const juce::ValueTree& defaultTree;

    /** The ids in list order, each bound to its field in a snapshot. */
    ParamBindings bindings;

protected:
    SeqStateParams (const juce::Identifier& snapshotTreeType, const juce::ValueTree& sharedDefaultTree)
        : snapshotTree (snapshotTreeType), defaultTree (sharedDefaultTree)
    {
        for (int i = 0; i < numSnapshots; ++i)
            snapshots[(size_t) i].index = i;

        bindings.setSnapshots (snapshots);
    }

    ~SeqStateParams() = default;

    /** The snapshot whose fields the bindings are taken from. */
    Snapshot& prototype() noexcept { return snapshots[0]; }

    JUCE_DECLARE_NON_COPYABLE (SeqStateParams)
};
