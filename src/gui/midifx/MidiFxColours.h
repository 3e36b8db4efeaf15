#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colour arithmetic of the effect panels, in single precision with truncation. */
namespace MidiFxColours
{
    /** Red, green and blue each multiplied by k; alpha kept. */
    inline juce::Colour darkened (juce::Colour c, float k) noexcept
    {
        auto f = [k] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * k); };
        return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
    }

    /** Red, green and blue each set to 255 - (255 - v) * k; alpha kept. */
    inline juce::Colour lightened (juce::Colour c, float k) noexcept
    {
        auto f = [k] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * k); };
        return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
    }

    /** Red, green and blue each set to 255 - (255 - v) / (1 + a); alpha kept. */
    inline juce::Colour brighter (juce::Colour c, float a) noexcept
    {
        auto f = [a] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) / (1.0f + a)); };
        return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
    }
}
