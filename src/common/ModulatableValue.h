#pragma once

#include <array>
#include <atomic>

/** One modulatable parameter: a value with two (source, depth) slots. T is the type of the value
    and the depths: float everywhere but the Hexa trigger probability, which keeps double precision.
    Written by the parameter dispatch (any thread) and the snapshot reader; read by the audio
    thread with plain atomic loads. Every store is one sequentially consistent exchange.

    Two depths are kept per slot: `depth` is what the engines use (for some parameters
    it is shaped once when stored), `rawDepth` is the knob value exactly as it was set.
    Anything that hands a depth back to the host parameter or into the saved state must
    use the raw one, or a shaped depth would be shaped again on every round trip.

    A value with one slot (the Hexa weights, the sequencers' per-step octaves) uses slot 0 only.
*/
template <typename T>
struct BasicModulatableValue
{
    static constexpr int numSlots = 2;

    explicit BasicModulatableValue (T defaultValue = T (0)) noexcept;

    std::atomic<T> value { T (0) };
    std::array<std::atomic<T>, numSlots> depth { { { T (0) }, { T (0) } } };
    std::array<std::atomic<T>, numSlots> rawDepth { { { T (0) }, { T (0) } } };
    std::array<std::atomic<int>, numSlots> source { { { 0 }, { 0 } } };
    std::atomic<bool> modActive { false };

    /** The knob depth of a slot (0 or 1) as last set, unshaped. */
    T getRawDepth (int slot) const noexcept;

    /** Stores the knob depth and the depth the engines use; then updates modActive. */
    void setDepth (int slot, T knobDepth, T usedDepth) noexcept;

    /** Stores a source (already truncated); then updates modActive. */
    void setSource (int slot, int newSource) noexcept;

    /** modActive = some slot has a source above 0 and a depth other than 0. */
    void updateModActive() noexcept;

    /** Value to the default, depths and sources to 0, modActive false. */
    void resetTo (T defaultValue) noexcept;

    /** Copies every field of other, each with its own atomic store. */
    void copyFrom (const BasicModulatableValue& other) noexcept;
};

using ModulatableValue = BasicModulatableValue<float>;

extern template struct BasicModulatableValue<float>;
extern template struct BasicModulatableValue<double>;
