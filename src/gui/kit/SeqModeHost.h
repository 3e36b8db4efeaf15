#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the controls under the sequencer area ask of it: where the reset-count window opens and
    the floating modulation window. The sequencer-mode panel implements it; a control finds it
    among its ancestors. [message thread] */
class SeqModeHost
{
public:
    virtual ~SeqModeHost() = default;

    /** The component the reset-count window opens over. */
    virtual juce::Component& getResetCountArea() noexcept = 0;

    /** Shows the floating window for unit 0..3, switches it to another unit, or closes it when
        that unit is already shown. */
    virtual void showFloatingModWindow (int unit) = 0;
};
