#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ModulatableValue.h"

/** Sixteen per-step modulatable values of one family (pitch, octave, ...). */
using StepValues = std::array<ModulatableValue, 16>;

/** Sixteen per-step plain values of one family. */
template <typename T>
using StepFlags = std::array<std::atomic<T>, 16>;

/** The id list of one sequencer parameter state: the ids in list order, and each id's position,
    which decides the field it writes.
    Built once by buildIds on the message thread; afterwards read-only, so any thread may look
    an id up (the lookup neither allocates nor locks).
*/
class SeqStateIdList
{
public:
    SeqStateIdList() = default;

    void clear();

    /** base + N for the sixteen steps. */
    void addStepIds (const juce::String& base);

    /** base + N + "_modsrc" + M for every step (the slots of a step adjacent), then the same with "_moddep". */
    void addSlotIds (const juce::String& base, int slots);

    /** The sixteen value ids followed by their slot ids. */
    void addModulatedFamily (const juce::String& base, int slots);

    /** prefix + N + suffix + M, M = 1..parts, the parts of a step adjacent. */
    void addPartIds (const juce::String& prefix, const juce::String& suffix, int parts);

    void add (const juce::String& id);

    /** The id's position in the list, or -1 when the id is not in it. */
    int indexOf (const juce::String& id) const noexcept;

    int size() const noexcept { return ids.size(); }
    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    juce::StringArray ids;
    juce::HashMap<juce::String, int> positions;   // position + 1; the map's default 0 means "not ours"

    JUCE_DECLARE_NON_COPYABLE (SeqStateIdList)
};

/** Store rules shared by the sequencer parameter states: every store is one atomic exchange. */
struct SeqStateStore
{
    static constexpr int numSteps = 16;
    static constexpr int numSnapshots = 12;

    /** The value truncated toward zero, kept inside the int range (NaN gives 0). */
    static int toInt (float value) noexcept;

    static bool toBool (float value) noexcept { return value > 0.5f; }

    static bool isValidSnapshot (int snapshot) noexcept { return juce::isPositiveAndBelow (snapshot, numSnapshots); }

    /** Size of a modulated family's block of ids: 16 values, then 16 x slots sources and as many depths. */
    static constexpr int familySize (int slots) noexcept { return numSteps * (1 + 2 * slots); }

    /** Stores into a modulated family at an offset inside its block of familySize (slots) ids. */
    static void storeInFamily (StepValues& family, int offset, int slots, float value) noexcept;

    /** Stores a source or depth at an offset inside the slot ids (sources first, then depths);
        the step's modActive follows. */
    static void storeSlot (StepValues& family, int offset, int slots, float value) noexcept;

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
};

/** Pitch (two slots), octave, velocity and gate (one slot each) of sixteen steps: the families that lead
    the Step16 and M5816 snapshots, with their shared ids (prefix + "_pitch" ...), store and defaults.
    Written by the parameter dispatch (any thread, atomic exchanges), read by the engine on the audio thread.
*/
struct StepVoiceSnapshot
{
    static constexpr int numIds = SeqStateStore::familySize (2) + 3 * SeqStateStore::familySize (1);   // 224
    static constexpr float defaultVelocity = 0.63f;
    static constexpr float defaultGate = 0.5f;

    StepVoiceSnapshot() noexcept { resetVoiceToDefaults(); }

    void resetVoiceToDefaults() noexcept;

    /** Stores the id at position 0..numIds-1 of the voice families. */
    void storeVoice (int position, float value) noexcept;

    static void addVoiceIds (SeqStateIdList& ids, const juce::String& prefix);
    static void addVoiceDefaults (juce::ValueTree& tree, const juce::String& prefix);

    int index = 0;
    StepValues pitch, octave, velocity, gate;
};

/** What every sequencer parameter state shares: twelve snapshots (each knowing its index), the id
    list, the two trees, and the id-to-field dispatch. Derived provides the ids (buildIds), the
    defaults, and store (position, value, snapshot), which writes the field the id's list position
    names; it befriends this class so that store can stay private.
    Stores run on any thread (atomic exchanges); one id lookup per store, no allocation, no lock.
*/
template <typename Snapshot, typename Derived>
class SeqStateParams
{
public:
    static constexpr int numSnapshots = SeqStateStore::numSnapshots;

    /** When the id is ours, stores the value into the given snapshot and returns true; otherwise false. */
    bool setParameterIfOwned (const juce::String& id, float value, int snapshot)
    {
        const int position = ids.indexOf (id);

        if (position < 0)
            return false;

        jassert (SeqStateStore::isValidSnapshot (snapshot));

        if (SeqStateStore::isValidSnapshot (snapshot))
            static_cast<Derived&> (*this).store (position, value, snapshots[(size_t) snapshot]);

        return true;
    }

    /** Stores the value into the field the id's list position names; a foreign id is ignored. */
    void setParameter (const juce::String& id, float value, int snapshot)
    {
        setParameterIfOwned (id, value, snapshot);
    }

    /** Writes the defaults into all twelve snapshots, keeping their indices. */
    void resetToDefaults() noexcept
    {
        for (auto& s : snapshots)
            s.resetToDefaults();
    }

    const juce::StringArray& getIds() const noexcept { return ids.getIds(); }

    std::array<Snapshot, numSnapshots> snapshots;
    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree;                       /**< stays empty */
    juce::ValueTree defaultTree { "DefaultTree" };

protected:
    explicit SeqStateParams (const juce::Identifier& snapshotTreeType)
        : snapshotTree (snapshotTreeType)
    {
        for (int i = 0; i < numSnapshots; ++i)
            snapshots[(size_t) i].index = i;
    }

    ~SeqStateParams() = default;

    SeqStateIdList ids;

    JUCE_DECLARE_NON_COPYABLE (SeqStateParams)
};
