/*
 * Looks up ids as positions and stores or loads through the binding at a position. While a record
 * builds, add fills a table of its own; makeRelativeTo then turns the bindings into offsets and
 * gives the table away, and use adopts the shared one. From then on the record's address goes
 * along with each store and load, so the same table reaches different records.
 */
#include "common/ParamBindings.h"

namespace
{
    /** The table of a record that has bound nothing yet: shared by all of them, never written. */
    const std::shared_ptr<const ParamBindings::Table>& emptyTable()
    {
        static const auto empty = std::make_shared<const ParamBindings::Table>();
        return empty;
    }
}

ParamBindings::ParamBindings()
    : table (emptyTable())
{
}

void ParamBindings::clear()
{
    // table points at the same object through a const pointer, so added ids can be looked up at
    // once. No owner address is needed while the bindings hold absolute addresses.
    ownTable = std::make_shared<Table>();
    table = ownTable;
    ownerAddress = nullptr;
}

void ParamBindings::add (const juce::String& id, const ParamBinding& binding)
{
    if (ownTable == nullptr)
        clear();

    jassert (! ownTable->positions.contains (id));
    jassert (! binding.isInSnapshot() || snapshotArray != nullptr);

    ownTable->ids.add (id);
    ownTable->bindings.push_back (binding);
    // Set after the push, so the size is already position + 1: the first id maps to 1, which
    // indexOf turns back into 0.
    ownTable->positions.set (id, (int) ownTable->bindings.size());
}

std::shared_ptr<const ParamBindings::Table> ParamBindings::makeRelativeTo (const void* owner, size_t ownerSize)
{
    if (ownTable == nullptr)
        clear();

    for (auto& binding : ownTable->bindings)
        binding = binding.relativeTo (owner, ownerSize);

    ownTable->bindings.shrink_to_fit();
    ownTable->ids.minimiseStorageOverheads();
    // Moving leaves ownTable null, so a later add starts a new table instead of changing the
    // shared one.
    return std::move (ownTable);
}

void ParamBindings::use (std::shared_ptr<const Table> sharedTable, void* owner) noexcept
{
    ownTable.reset();
    table = std::move (sharedTable);
    ownerAddress = owner;
}

int ParamBindings::indexOf (const juce::String& id) const noexcept
{
    // An unknown id reads as the map's default 0 and becomes -1.
    return table->positions[id] - 1;
}

const ParamBinding& ParamBindings::getBinding (int position) const noexcept
{
    jassert (juce::isPositiveAndBelow (position, size()));
    return table->bindings[(size_t) juce::jlimit (0, juce::jmax (0, size() - 1), position)];
}

void* ParamBindings::snapshotFor (const ParamBinding& binding, int snapshot) const noexcept
{
    if (! binding.isInSnapshot())
        return nullptr;

    jassert (juce::isPositiveAndBelow (snapshot, snapshotCount));

    // Before setSnapshots is called the count is 0, so every index is refused here.
    if (snapshotAt == nullptr || ! juce::isPositiveAndBelow (snapshot, snapshotCount))
        return nullptr;

    return snapshotAt (snapshotArray, snapshot);
}

void ParamBindings::store (int position, double value, int snapshot) const noexcept
{
    jassert (juce::isPositiveAndBelow (position, size()));

    if (! juce::isPositiveAndBelow (position, size()))
        return;

    const auto& binding = table->bindings[(size_t) position];
    auto* target = snapshotFor (binding, snapshot);

    // A null target is normal for a field outside snapshots; only for a field inside one does it
    // mean that there is nowhere to store.
    if (binding.isInSnapshot() && target == nullptr)
        return;

    binding.store (value, target, ownerAddress);
}

double ParamBindings::load (int position, int snapshot) const noexcept
{
    if (! juce::isPositiveAndBelow (position, size()))
        return 0.0;

    const auto& binding = table->bindings[(size_t) position];
    const auto* source = snapshotFor (binding, snapshot);

    if (binding.isInSnapshot() && source == nullptr)
        return 0.0;

    return binding.load (source, ownerAddress);
}

bool ParamBindings::storeIfOwned (const juce::String& id, double value, int snapshot) const noexcept
{
    const auto position = indexOf (id);

    if (position < 0)
        return false;

    store (position, value, snapshot);
    // True says that the id is known, even if the snapshot was out of range and nothing was
    // stored.
    return true;
}
