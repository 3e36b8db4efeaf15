#pragma once

#include <array>

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The four macro buttons of the modulation strip. For now it keeps their modes, which the
    plug-in state carries in the uistate tree; the buttons come with the macro panels. [message thread] */
class KovaQuilt2_MacroButtonPanel : public KovaStrata2_GuiBase
{
public:
    explicit KovaQuilt2_MacroButtonPanel (juce::ValueTree uiState);

    static constexpr int numButtons = 4;

    /** Reads "macrobutton_mode1".."4" from the uistate tree (0 = momentary when absent). */
    void loadButtonModes();

    /** The mode of macro button k, 1..4 (0 for any other k). */
    int getButtonMode (int k) const noexcept;

private:
    juce::ValueTree uiStateTree;
    std::array<int, numButtons> buttonModes {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MacroButtonPanel)
};
