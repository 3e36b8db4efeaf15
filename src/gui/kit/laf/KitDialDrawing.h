#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the kit's knob and slider looks share. [message thread] */
namespace kit
{
    constexpr double pi = juce::MathConstants<double>::pi;

    /** A stroke turned into an outline and filled: mitred joints, butt ends. */
    inline void fillStroke (juce::Graphics& g, const juce::Path& path, float thickness)
    {
        juce::Path outline;
        juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (outline, path);
        g.fillPath (outline);
    }

    inline juce::Colour colourOf (const juce::Slider& s, int colourId) { return s.findColour (colourId); }
}
