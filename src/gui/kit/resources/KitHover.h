#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit
{
    /** The one place every kit look asks whether a control is hovered. The component property
        "kit_hover" forces the hovered look, so that pictures and tests can show it without a
        real mouse. [message thread] */
    inline bool isHovered (const juce::Component& c, bool includeDragging = true)
    {
        if ((bool) c.getProperties().getWithDefault ("kit_hover", false))
            return true;

        return includeDragging ? c.isMouseOverOrDragging() : c.isMouseOver();
    }
}
