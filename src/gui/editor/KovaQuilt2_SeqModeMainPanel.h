#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The sequencer-mode main panel. Its content comes with the sequencer panels; the reset-count
    call-out already hangs on it and sizes itself by its height. [message thread] */
class KovaQuilt2_SeqModeMainPanel : public KovaStrata2_GuiBase
{
public:
    KovaQuilt2_SeqModeMainPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_SeqModeMainPanel)
};
