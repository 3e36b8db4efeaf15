#pragma once

#include "gui/kit/controls/SelectorRows.h"

/** "Mode1".."Mode3" over a hidden slider bound to "miditrig_mode" (button b is mode b). [message thread] */
class MidiTrigModeButton : public SelectorRowBase
{
public:
    MidiTrigModeButton();

    /** Binds the hidden slider and lights the button of the stored mode. */
    void attach (juce::AudioProcessorValueTreeState& state);

    void layoutChildren() override;
};
