#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two shadings the Hexa panels derive their colours with, alpha kept and every channel
    truncated: lighten moves each of red, green and blue towards white, darken towards black. */
namespace hexa
{
    /** Each channel c becomes int (255 - (255 - c) * x). */
    inline juce::Colour lighten (juce::Colour c, float x) noexcept
    {
        const auto channel = [x] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * x); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }

    /** Each channel c becomes int (c * x). */
    inline juce::Colour darken (juce::Colour c, float x) noexcept
    {
        const auto channel = [x] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * x); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }
}
