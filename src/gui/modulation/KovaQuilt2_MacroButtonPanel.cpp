#include "gui/modulation/KovaQuilt2_MacroButtonPanel.h"

KovaQuilt2_MacroButtonPanel::KovaQuilt2_MacroButtonPanel (juce::ValueTree uiState)
    : uiStateTree (std::move (uiState))
{
    loadButtonModes();
}

void KovaQuilt2_MacroButtonPanel::loadButtonModes()
{
    for (int k = 1; k <= numButtons; ++k)
        buttonModes[(size_t) (k - 1)] = (int) uiStateTree.getProperty ("macrobutton_mode" + juce::String (k), 0);
}

int KovaQuilt2_MacroButtonPanel::getButtonMode (int k) const noexcept
{
    return juce::isPositiveAndNotGreaterThan (k, numButtons) && k > 0 ? buttonModes[(size_t) (k - 1)] : 0;
}
