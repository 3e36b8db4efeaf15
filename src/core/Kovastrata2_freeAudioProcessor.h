#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "core/KovaParamBase.h"
#include "core/MidiTriggerSettings.h"
#include "core/PluginSettingState.h"
#include "engine/EventRecords.h"
#include "engine/HostTransport.h"
#include "engine/KovaQuilt2_MainEngine.h"

/** The plug-in object the host talks to: parameters, records, settings and the main engine.
    Constructed and destroyed on the message thread; prepareToPlay and processBlock run on the
    audio thread; parameterChanged runs on whichever thread set the value. */
class Kovastrata2_freeAudioProcessor : public juce::AudioProcessor,
                                       public KovaParamBase,
                                       public PluginSettingState
{
public:
    Kovastrata2_freeAudioProcessor();
    ~Kovastrata2_freeAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "KOVA-Strata2_free"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The single dispatch of every parameter change, values in the parameter's own units. */
    void parameterChanged (const juce::String& parameterId, float newValue) override;

    //==============================================================================
    MidiTriggerSettings midiTrigger;

    /** The largest block and the sample rate the engine was last prepared for. */
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSpec; }

    /** Whether the engine waits for a host start near a beat line (set for Logic and Cubase). */
    bool isHostStartSyncOn() const noexcept { return hostStartSync; }

    /** Logic and every Cubase type (the bridged one included) need the start near a beat line. */
    static bool hostNeedsStartSync (juce::PluginHostType::HostType type) noexcept;

private:
    void renderPiece (juce::MidiBuffer& midi, int start, int numSamples,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    bool shouldWriteEmptyBlockMarker() const noexcept;

    juce::dsp::ProcessSpec processSpec { 1000.0, 4, 2 };
    std::unique_ptr<KovaQuilt2_MainEngine> engine;
    juce::Value currentStepValue, chainerPositionValue;

    juce::Array<MidiMapEvent> midiMapEvents, pieceMapEvents;
    juce::MidiBuffer outputMidi, pieceOutput, pieceInput;
    HostTransport transport;
    juce::CriticalSection processorLock;

    bool hostStartSync = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kovastrata2_freeAudioProcessor)
};
