#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The MIDI-trigger page of the lower area; its switches come with the trigger panel. For now an empty
    page that shows the lower area's background. [message thread] */
class KovaQuilt2_MidiTrigMainPanel : public KovaStrata2_GuiBase
{
public:
    KovaQuilt2_MidiTrigMainPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MidiTrigMainPanel)
};
