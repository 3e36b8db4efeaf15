#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "common/ParamBinding.h"

/** The ids one record owns, in the record's fixed order, each bound once to the field it stores
    into: the one way every parameter record maps an id to a field.
    Built on the message thread before any parameter change can arrive (the record's buildIds);
    read-only afterwards, so any thread may look an id up or store through it: neither allocates
    nor locks, and a store by position looks nothing up at all.

    A record that builds through buildShared builds its table once per process: the first record
    of its kind takes its bindings relative to itself, and every later one shares that immutable
    table, with nothing of its own but its address.
*/
class ParamBindings
{
public:
    /** The ids, their bindings and the look-up of an id's position. */
    struct Table
    {
        juce::StringArray ids;
        std::vector<ParamBinding> bindings;
        juce::HashMap<juce::String, int> positions;   // position + 1; the map's default 0 means "not ours"
    };

    /** The tables of one kind of record, one per variant (such as a modulation unit's number),
        each built by the first record that asks for it. Keep one, as a function-local static, per
        kind of record. Built under a lock [message thread]; immutable once built. */
    template <size_t numVariants>
    class SharedTables
    {
    public:
        SharedTables()
        {
            // Debug builds count the live objects of some of a table's members and check the
            // counts as the process ends: making a table here first has those counters outlive
            // the tables built later.
            const Table first;
        }

        template <typename Build>
        std::shared_ptr<const Table> get (int variant, Build&& build)
        {
            jassert (juce::isPositiveAndBelow (variant, (int) numVariants));
            const auto index = (size_t) juce::jlimit (0, (int) numVariants - 1, variant);
            const std::lock_guard<std::mutex> hold (lock);

            if (tables[index] == nullptr)
                tables[index] = build();

            return tables[index];
        }

    private:
        std::mutex lock;
        std::array<std::shared_ptr<const Table>, numVariants> tables;
    };

    ParamBindings();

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

    /** Starts a new, empty table of this record's own. */
    void clear();

    /** Appends id at the next position; an id must not be added twice. */
    void add (const juce::String& id, const ParamBinding& binding);

    /** Binds owner's ids through the table of variant in tables. Only the first record of its kind
        runs build, which adds to a new, empty table of its own; its bindings are then taken
        relative to it, and every record of the kind, this one included, stores through that table
        into its own fields. */
    template <typename Record, size_t numVariants, typename Build>
    void buildShared (SharedTables<numVariants>& tables, int variant, Record& owner, Build&& build)
    {
        auto shared = tables.get (variant, [&]
        {
            clear();
            build();
            return makeRelativeTo (&owner, sizeof (Record));
        });

        use (std::move (shared), &owner);
    }

    /** The id's position, or -1 when the id is not ours (a hash look-up: not for the audio thread's
        every change, which arrives by position). */
    int indexOf (const juce::String& id) const noexcept;

    bool contains (const juce::String& id) const noexcept { return indexOf (id) >= 0; }

    int size() const noexcept { return (int) table->bindings.size(); }
    const juce::StringArray& getIds() const noexcept { return table->ids; }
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
    std::shared_ptr<const Table> makeRelativeTo (const void* owner, size_t ownerSize);
    void use (std::shared_ptr<const Table> sharedTable, void* owner) noexcept;
    void* snapshotFor (const ParamBinding& binding, int snapshot) const noexcept;

    std::shared_ptr<Table> ownTable;          // while this record builds a table of its own
    std::shared_ptr<const Table> table;       // the table stores go through
    void* ownerAddress = nullptr;             // the record that relative bindings are taken from

    void* snapshotArray = nullptr;
    void* (*snapshotAt) (void* array, int index) noexcept = nullptr;
    int snapshotCount = 0;

    JUCE_DECLARE_NON_COPYABLE (ParamBindings)
};
