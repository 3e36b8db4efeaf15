#pragma once

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The MIDI-map page of the lower area; its key summaries come with the map panel. For now an empty
    page that shows the lower area's background. [message thread] */
class KovaQuilt2_MidiMapMainPanel : public KovaStrata2_GuiBase
{
public:
    KovaQuilt2_MidiMapMainPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_MidiMapMainPanel)
};
