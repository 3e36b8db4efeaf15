#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"

#include "core/Kovastrata2_freeAudioProcessor.h"

Kovastrata2_freeAudioProcessorEditor::Kovastrata2_freeAudioProcessorEditor (Kovastrata2_freeAudioProcessor& p,
                                                                            juce::ValueTree uiState,
                                                                            juce::ValueTree midiMapState)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      uiStateTree (std::move (uiState)),
      midiMapStateTree (std::move (midiMapState))
{
    setSize (defaultWidth, defaultHeight);
}

Kovastrata2_freeAudioProcessorEditor::~Kovastrata2_freeAudioProcessorEditor() = default;

void Kovastrata2_freeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e2126));
}

void Kovastrata2_freeAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (commandId == 1)
        repaint();
}
