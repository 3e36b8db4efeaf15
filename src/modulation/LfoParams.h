#pragma once

#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"

/** The LFO settings of one modulation unit.
    Written by the parameter dispatch (host or message thread); read by the LFO engine on the audio thread.
*/
class LfoParams
{
public:
    LfoParams() = default;

    /** Binds the ids of unit unitIndex (0..3): "mod" + (unitIndex + 1) + suffix. */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores value in the field of id; an unknown id changes nothing. */
    void setParameter (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::atomic<int> wave { 0 };
    std::atomic<float> rate { 0.5f };
    std::atomic<bool> sync { false };
    std::atomic<float> phase { 0.0f };
    std::atomic<bool> invert { false };
    std::atomic<float> offset { 0.0f }; /**< bipolar -1..1, from the 0..1 parameter */
    std::atomic<float> jitter { 0.0f };
    std::atomic<bool> square { false };
    std::atomic<bool> saturate { false };
    std::atomic<float> width { 0.0f };
    std::atomic<float> smooth { 0.0f };

    /** Raised by rate and sync stores, lowered by the engine once it has applied them. */
    std::atomic<bool> rateChanged { true };

    /** The LFO's phase at the end of each block, for the display. The engine writes the atomic
        [audio thread]; publishDisplay copies it into phaseValue (a double) [message thread]. */
    std::atomic<float> phaseDisplay { 0.0f };
    juce::Value phaseValue;

    /** [message thread] Copies the engine's display atomic into its Value when it changed. */
    void publishDisplay();

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (LfoParams)
};
