#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

namespace kit
{
    /** A number as the kit's texts write it: the shortest general form with up to six significant
        digits and no trailing zeros, so whole values read 50 or -100 and rates 0.447.
        (juce::String (double) writes "50.0" in JUCE 7.) */
    inline juce::String formatNumber (double value)
    {
        if (value == 0.0)
            return "0"; // also for -0.0

        char text[32] = {};
        std::snprintf (text, sizeof (text), "%g", value);
        return juce::String (text);
    }
}
