#pragma once

#include "gui/modulation/KovaQuilt2_MacroButtonPanel.h"

struct ModDisplayValues;

/** The "Mod" page of the lower area: the modulation strip. It holds the macro button panel; the
    unit strips and macro knobs come with the modulation panels. [message thread] */
class KovaQuilt2_ModMainPanel : public KovaStrata2_GuiBase
{
public:
    /** The display values feed the unit strips' level bars, which come with the strips. */
    KovaQuilt2_ModMainPanel (juce::ValueTree uiState, ModDisplayValues* displayValues);

    KovaQuilt2_MacroButtonPanel& getMacroButtonPanel() noexcept { return macroButtons; }

private:
    KovaQuilt2_MacroButtonPanel macroButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_ModMainPanel)
};
