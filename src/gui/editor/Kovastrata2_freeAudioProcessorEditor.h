#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Kovastrata2_freeAudioProcessor;

/** The plug-in's window. [message thread] */
class Kovastrata2_freeAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    Kovastrata2_freeAudioProcessorEditor (Kovastrata2_freeAudioProcessor& processor,
                                          juce::ValueTree uiState,
                                          juce::ValueTree midiMapState);
    ~Kovastrata2_freeAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

    /** Command 1: the processor restored a state; reload what the window shows. */
    void handleCommandMessage (int commandId) override;

    static constexpr int defaultWidth = 1140;
    static constexpr int defaultHeight = 650;

private:
    Kovastrata2_freeAudioProcessor& audioProcessor;
    juce::ValueTree uiStateTree, midiMapStateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kovastrata2_freeAudioProcessorEditor)
};
