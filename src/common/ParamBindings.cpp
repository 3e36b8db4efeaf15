#include "common/ParamBindings.h"

void ParamBindings::clear()
{
    ids.clear();
    bindings.clear();
    positions.clear();
}

void ParamBindings::add (const juce::String& id, const ParamBinding& binding)
{
    jassert (! positions.contains (id));
    jassert (! binding.isInSnapshot() || snapshotArray != nullptr);

    ids.add (id);
    bindings.push_back (binding);
    positions.set (id, (int) bindings.size());
}

int ParamBindings::indexOf (const juce::String& id) const noexcept
{
    return positions[id] - 1;
}

const ParamBinding& ParamBindings::getBinding (int position) const noexcept
{
    jassert (juce::isPositiveAndBelow (position, size()));
    return bindings[(size_t) juce::jlimit (0, juce::jmax (0, size() - 1), position)];
}

void* ParamBindings::snapshotFor (const ParamBinding& binding, int snapshot) const noexcept
{
    if (! binding.isInSnapshot())
        return nullptr;

    jassert (juce::isPositiveAndBelow (snapshot, snapshotCount));

    if (snapshotAt == nullptr || ! juce::isPositiveAndBelow (snapshot, snapshotCount))
        return nullptr;

    return snapshotAt (snapshotArray, snapshot);
}

void ParamBindings::store (int position, double value, int snapshot) const noexcept
{
    jassert (juce::isPositiveAndBelow (position, size()));

    if (! juce::isPositiveAndBelow (position, size()))
        return;

    const auto& binding = bindings[(size_t) position];
    auto* target = snapshotFor (binding, snapshot);

    if (binding.isInSnapshot() && target == nullptr)
        return;

    binding.store (value, target);
}

double ParamBindings::load (int position, int snapshot) const noexcept
{
    if (! juce::isPositiveAndBelow (position, size()))
        return 0.0;

    const auto& binding = bindings[(size_t) position];
    const auto* source = snapshotFor (binding, snapshot);

    if (binding.isInSnapshot() && source == nullptr)
        return 0.0;

    return binding.load (source);
}

bool ParamBindings::storeIfOwned (const juce::String& id, double value, int snapshot) const noexcept
{
    const auto position = indexOf (id);

    if (position < 0)
        return false;

    store (position, value, snapshot);
    return true;
}
