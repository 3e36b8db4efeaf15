/*
 * Keeps a value and its two source and depth slots in separate lock-free atomics, together with a
 * flag derived from the slots. The setters write one slot and then recompute the flag, while reset
 * and copy write every field directly. Nothing ties the stores together, so a reader on another
 * thread can see some fields new and others still old.
 */
#include "common/ModulatableValue.h"

#include <juce_core/juce_core.h>

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<double>::is_always_lock_free
               && std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

namespace
{
    size_t slotIndex (int slot) noexcept
    {
        jassert (slot >= 0 && slot < ModulatableValue::numSlots);
        // Release builds skip the assertion, so a bad slot is clamped: 2 lands in slot 1 and -1 in
        // slot 0.
        return (size_t) juce::jlimit (0, ModulatableValue::numSlots - 1, slot);
    }
}

template <typename T>
BasicModulatableValue<T>::BasicModulatableValue (T defaultValue) noexcept
    : value (defaultValue)
{
}

template <typename T>
T BasicModulatableValue<T>::getRawDepth (int slot) const noexcept
{
    return rawDepth[slotIndex (slot)].load();
}

template <typename T>
void BasicModulatableValue<T>::setDepth (int slot, T knobDepth, T usedDepth) noexcept
{
    const auto s = slotIndex (slot);
    rawDepth[s].exchange (knobDepth);
    depth[s].exchange (usedDepth);
    updateModActive();
}

template <typename T>
void BasicModulatableValue<T>::setSource (int slot, int newSource) noexcept
{
    source[slotIndex (slot)].exchange (newSource);
    updateModActive();
}

template <typename T>
void BasicModulatableValue<T>::updateModActive() noexcept
{
    // Tests the depth the engines use, not the knob depth, so a depth shaped to 0 counts as
    // inactive. Both conditions must hold in the same slot: sources {0, 3} with depths {0.5, 0}
    // give false.
    bool active = false;

    for (size_t s = 0; s < (size_t) numSlots; ++s)
        active = active || (source[s].load() > 0 && depth[s].load() != T (0));

    modActive.exchange (active);
}

template <typename T>
void BasicModulatableValue<T>::resetTo (T defaultValue) noexcept
{
    value.store (defaultValue);

    for (size_t s = 0; s < (size_t) numSlots; ++s)
    {
        depth[s].store (T (0));
        rawDepth[s].store (T (0));
        source[s].store (0);
    }

    modActive.store (false);
}

template <typename T>
void BasicModulatableValue<T>::copyFrom (const BasicModulatableValue& other) noexcept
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

// The member bodies are visible only here, so another T needs its own line here and in the header.
template struct BasicModulatableValue<float>;
template struct BasicModulatableValue<double>;
