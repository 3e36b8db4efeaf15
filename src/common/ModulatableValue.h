#pragma once

#include <array>
#include <atomic>

/** One modulatable parameter of one snapshot: a value with two (source, depth) slots.
    Written by the parameter dispatch (any thread) and the snapshot reader; read by the
    audio thread with plain atomic loads. Every store is one sequentially consistent exchange.

    Two depths are kept per slot: `depth` is what the engines use (for some parameters
    it is shaped once when stored), `rawDepth` is the knob value exactly as it was set.
    Anything that hands a depth back to the host parameter or into the saved state must
    use the raw one, or a shaped depth would be shaped again on every round trip.
*/
struct ModulatableValue
{
    static constexpr int numSlots = 2;

    explicit ModulatableValue (float defaultValue = 0.0f) noexcept;

    std::atomic<float> value { 0.0f };
    std::array<std::atomic<float>, numSlots> depth { { { 0.0f }, { 0.0f } } };
    std::array<std::atomic<float>, numSlots> rawDepth { { { 0.0f }, { 0.0f } } };
    std::array<std::atomic<int>, numSlots> source { { { 0 }, { 0 } } };
    std::atomic<bool> modActive { false };

    /** The knob depth of a slot (0 or 1) as last set, unshaped. */
    float getRawDepth (int slot) const noexcept;

    /** Stores the knob depth and the depth the engines use; then updates modActive. */
    void setDepth (int slot, float knobDepth, float usedDepth) noexcept;

    /** Stores a source (already truncated); then updates modActive. */
    void setSource (int slot, int newSource) noexcept;

    /** modActive = some slot has a source above 0 and a depth other than 0. */
    void updateModActive() noexcept;

    /** Value to the default, depths and sources to 0, modActive false. */
    void resetTo (float defaultValue) noexcept;

    /** Copies every field of other, each with its own atomic store. */
    void copyFrom (const ModulatableValue& other) noexcept;
};
