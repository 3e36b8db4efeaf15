#include "gui/modulation/KovaQuilt2_ModMainPanel.h"

KovaQuilt2_ModMainPanel::KovaQuilt2_ModMainPanel (juce::ValueTree uiState, ModDisplayValues* displayValues)
    : macroButtons (std::move (uiState))
{
    juce::ignoreUnused (displayValues);
    addAndMakeVisible (macroButtons);
}
