#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"

/** The 16-step LFO settings of one modulation unit.
    Written by the parameter dispatch (host or message thread); read by the step-LFO engine on the
    audio thread, which also writes the published per-step rates and the current-step Value.
*/
class StepLfoParams
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numIds = 5 + 5 * numSteps;

    StepLfoParams();

    /** Binds the ids of unit unitIndex (0..3) and remembers the index. */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores value in the field of id; an unknown id changes nothing. */
    void setParameter (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** The rate multiplier of a "_slfo_m2_r" value: 0 -> 0.1, 0.5 -> 1, 1 -> 20, linear on each half. */
    static float rateFactorFromValue (float value) noexcept;

    int unitIndex = 0;

    std::atomic<int> speed { 9 };
    std::atomic<int> startStep { 0 };
    std::atomic<int> size { 15 };
    std::atomic<int> stepRateMode { 0 };
    std::atomic<float> swing { 0.5f };
    std::array<std::atomic<int>, numSteps> stepWave;
    std::array<std::atomic<float>, numSteps> stepValue;
    std::array<std::atomic<int>, numSteps> stepRate;
    std::array<std::atomic<float>, numSteps> stepRateFactor;
    std::array<std::atomic<float>, numSteps> stepOn; /**< 1 sounds, 0 silent */

    /** Per-step rates in Hz, written by the engine for the panel. */
    std::array<std::atomic<float>, numSteps> publishedRates;

    /** Raised by the setter, lowered by the engine once applied. */
    std::atomic<bool> speedChanged { true };
    std::atomic<bool> stepRatesChanged { true };

    /** The step that plays (0..15, -1 none). The engine writes the atomic at the end of every
        block [audio thread]; publishDisplay copies it into currentStepValue (an int) [message thread]. */
    std::atomic<int> currentStep { -1 };
    juce::Value currentStepValue;

    /** [message thread] Copies the engine's current step into its Value when it changed. */
    void publishDisplay();

    /** Panel-side requests: "0" randomize the rows, "1" clear them; the editor writes -1 back. */
    juce::Value randomizeTrigger;

    /** The randomize amount 0..1 used with the trigger. */
    juce::Value randomizeAmount;

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (StepLfoParams)
};
