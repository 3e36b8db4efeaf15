#include "common/ModulatableValue.h"

#include <juce_core/juce_core.h>

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free
               && std::atomic<bool>::is_always_lock_free);

ModulatableValue::ModulatableValue (float defaultValue) noexcept
    : value (defaultValue)
{
}

float ModulatableValue::getRawDepth (int slot) const noexcept
{
    jassert (slot >= 0 && slot < numSlots);
    return rawDepth[(size_t) juce::jlimit (0, numSlots - 1, slot)].load();
}

void ModulatableValue::setDepth (int slot, float knobDepth, float usedDepth) noexcept
{
    jassert (slot >= 0 && slot < numSlots);
    const auto s = (size_t) juce::jlimit (0, numSlots - 1, slot);
    rawDepth[s].exchange (knobDepth);
    depth[s].exchange (usedDepth);
    updateModActive();
}

void ModulatableValue::setSource (int slot, int newSource) noexcept
{
    jassert (slot >= 0 && slot < numSlots);
    source[(size_t) juce::jlimit (0, numSlots - 1, slot)].exchange (newSource);
    updateModActive();
}

void ModulatableValue::updateModActive() noexcept
{
    bool active = false;

    for (size_t s = 0; s < (size_t) numSlots; ++s)
        active = active || (source[s].load() > 0 && depth[s].load() != 0.0f);

    modActive.exchange (active);
}

void ModulatableValue::resetTo (float defaultValue) noexcept
{
    value.store (defaultValue);

    for (size_t s = 0; s < (size_t) numSlots; ++s)
    {
        depth[s].store (0.0f);
        rawDepth[s].store (0.0f);
        source[s].store (0);
    }

    modActive.store (false);
}

void ModulatableValue::copyFrom (const ModulatableValue& other) noexcept
{
    value.store (other.value.load());

    for (size_t s = 0; s < (size_t) numSlots; ++s)
    {
        depth[s].store (other.depth[s].load());
        rawDepth[s].store (other.rawDepth[s].load());
        source[s].store (other.source[s].load());
    }

    modActive.store (other.modActive.load());
}
