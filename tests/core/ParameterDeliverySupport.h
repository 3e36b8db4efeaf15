#pragma once

#include "core/KovaValueTreeHandler.h"
#include "support/IdleProcessor.h"

#include <array>
#include <atomic>
#include <functional>

/** The parameter table behind a handler that counts what reaches parameterChangedAt. */
struct CountingHandler final : public KovaValueTreeHandler
{
    /** Counts from after the defaults that the creation of the parameters delivers. */
    explicit CountingHandler (juce::AudioProcessor& processor)
        : KovaValueTreeHandler (processor)
    {
        createParameters ("COUNTING");

        for (auto& count : deliveries)
            count = 0;
    }

    juce::AudioProcessorValueTreeState& getValueTreeState() override { return valueTreeState; }

    void parameterChangedAt (int index, float value, int) override
    {
        ++deliveries[(size_t) index];
        lastValue[(size_t) index] = value;

        if (onDelivery != nullptr)
            onDelivery (index, value);
    }

    std::array<std::atomic<int>, ParameterTable::numParameters> deliveries {};
    std::array<std::atomic<float>, ParameterTable::numParameters> lastValue {};
    /** Called on the delivering thread after the count. */
    std::function<void (int, float)> onDelivery;
};
