#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kit
{
    /** The alpha byte the kit's drawings use for a fraction: trunc (alpha * 255.996), so 0.7 gives
        179 and 0.25 gives 63. Colour::withAlpha (float) rounds instead (178, 64), which shifts
        every translucent shade by one step; never use it in the kit. */
    inline juce::uint8 alphaByte (float alpha) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) (alpha * 255.996f));
    }

    /** The colour with its alpha replaced by alphaByte (alpha). */
    inline juce::Colour withAlpha (juce::Colour colour, float alpha) noexcept
    {
        return colour.withAlpha (alphaByte (alpha));
    }
}
