#pragma once

#include "core/KovaValueTreeHandler.h"

#include <array>
#include <atomic>
#include <functional>

/** A processor with no work of its own: the owner a value-tree handler needs. */
struct IdleProcessor final : public juce::AudioProcessor
{
    const juce::String getName() const override { return "idle"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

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

    void parameterChangedAt (int index, float value) override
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
