#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Base of the main engine: a juce::AudioProcessor that is never registered with a host,
    so every operation the processor interface requires does nothing or returns an empty
    result. It adds the tempo the engine clocks from. Message-thread construction; setTempo
    may be called from the audio thread. */
class KovaMainEngBase : public juce::AudioProcessor
{
public:
    KovaMainEngBase() = default;
    ~KovaMainEngBase() override = default;

    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /** Stores the tempo (beats per minute), widened to double. */
    virtual void setTempo (float newTempo) noexcept { tempo = (double) newTempo; }

protected:
    /** The tempo the main engine clocks from (audio thread); written by setTempo. */
    double tempo = 10.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMainEngBase)
};
