#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"

/** The probability-LFO settings of one modulation unit.
    Written by the parameter dispatch (host or message thread); read by the probability-LFO engine on the audio thread.
*/
class ProbLfoParams
{
public:
    static constexpr int numWeights = 8;

    ProbLfoParams();

    /** Binds the ids of unit unitIndex (0..3). */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores value in the field of id; an unknown id changes nothing. */
    void setParameter (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::array<std::atomic<float>, numWeights> weight;
    std::atomic<bool> rateRangeOn { false };
    std::atomic<float> rateRangeMin { 0.0f };
    std::atomic<float> rateRangeMax { 1.0f };
    std::atomic<bool> phaseRangeOn { false };
    std::atomic<float> phaseRangeMin { 0.0f };
    std::atomic<float> phaseRangeMax { 1.0f };
    std::atomic<float> rate { 0.5f };
    std::atomic<bool> sync { false };
    std::atomic<float> phase { 0.0f };
    std::atomic<bool> phaseInvert { false };
    std::atomic<bool> saturate { false };
    std::atomic<bool> square { false };

    /** Raised by the setter, lowered by the engine once applied. */
    std::atomic<bool> rateChanged { true };
    std::atomic<bool> rateRangeChanged { true };
    std::atomic<bool> phaseRangeChanged { true };
    std::atomic<bool> weightsChanged { true };

    /** The block's highest output, for the display. The engine writes the atomic [audio thread];
        publishDisplay copies it into displayValue (a double) [message thread]. */
    std::atomic<float> displayLevel { 0.0f };
    juce::Value displayValue;

    /** [message thread] Copies the engine's display atomic into its Value when it changed. */
    void publishDisplay();

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (ProbLfoParams)
};
