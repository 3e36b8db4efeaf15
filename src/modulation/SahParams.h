#pragma once

#include <array>
#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "common/ParamBindings.h"

/** The sample-and-hold settings of one modulation unit.
    Written by the parameter dispatch (host or message thread); read by the sample-and-hold engine
    on the audio thread, which also writes the two display values that its panel reads.
*/
class SahParams
{
public:
    SahParams() = default;

    /** Binds the ids of unit unitIndex (0..3). */
    void buildIds (int unitIndex);

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::atomic<int> sourceWave { 0 };
    std::atomic<float> sourceRate { 0.5f };
    std::atomic<bool> sourceSync { false };
    std::atomic<float> sourcePhase { 0.0f };
    std::atomic<float> sampleRate { 0.5f }; /**< the sampling clock's rate setting, not the audio rate */
    std::atomic<bool> sampleSync { false };
    std::atomic<float> smooth { 0.0f };

    /** Raised by the setter, lowered by the engine once applied. */
    std::atomic<bool> sourceRateChanged { true };
    std::atomic<bool> sampleRateChanged { true };

    /** Two output samples per block for the panel (audio thread writes, message thread reads). */
    std::array<std::atomic<float>, 2> displayValues { { { 0.0f }, { 0.0f } } };

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (SahParams)
};
