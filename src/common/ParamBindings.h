#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "common/ParamBinding.h"

/** The ids one record owns, in the record's fixed order, each bound once to the field it stores
    into: the one way every parameter record maps an id to a field.
    Built on the message thread before any parameter change can arrive (the record's buildIds);
    read-only afterwards, so any thread may look an id up or store through it: neither allocates
    nor locks, and a store by position looks nothing up at all.
*/
class ParamBindings
{
public:
    ParamBindings() = default;

    /** Fields inside snapshots are stored into snapshots[snapshot]; the array must outlive this. */
    template <typename Snapshot, size_t numSnapshots>
    void setSnapshots (std::array<Snapshot, numSnapshots>& snapshots) noexcept
    {
        snapshotArray = &snapshots;
        snapshotCount = (int) numSnapshots;
        snapshotAt = [] (void* array, int index) noexcept -> void*
        {
            return &(*static_cast<std::array<Snapshot, numSnapshots>*> (array))[(size_t) index];
        };
    }

    void clear();

    /** Appends id at the next position; an id must not be added twice. */
    void add (const juce::String& id, const ParamBinding& binding);

    /** The id's position, or -1 when the id is not ours (a hash look-up: not for the audio thread's
        every change, which arrives by position). */
    int indexOf (const juce::String& id) const noexcept;

    bool contains (const juce::String& id) const noexcept { return indexOf (id) >= 0; }

    int size() const noexcept { return (int) bindings.size(); }
    const juce::StringArray& getIds() const noexcept { return ids; }
    const ParamBinding& getBinding (int position) const noexcept;

    /** Stores value through the binding at position, into the given snapshot when its field lies in
        one. A position or snapshot out of range changes nothing. */
    void store (int position, double value, int snapshot = 0) const noexcept;

    /** Reads the field at position back in the parameter's units; 0 when out of range. */
    double load (int position, int snapshot = 0) const noexcept;

    /** When id is ours, stores value and returns true; otherwise changes nothing and returns false. */
    bool storeIfOwned (const juce::String& id, double value, int snapshot = 0) const noexcept;

    int getNumSnapshots() const noexcept { return snapshotCount; }

private:
    void* snapshotFor (const ParamBinding& binding, int snapshot) const noexcept;

    juce::StringArray ids;
    std::vector<ParamBinding> bindings;
    juce::HashMap<juce::String, int> positions;   // position + 1; the map's default 0 means "not ours"

    void* snapshotArray = nullptr;
    void* (*snapshotAt) (void* array, int index) noexcept = nullptr;
    int snapshotCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ParamBindings)
};
