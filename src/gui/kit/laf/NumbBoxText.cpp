/*
 * Turns a slider's name and value into the text and font size for its number box. getBoxText hands
 * the narrowed value to the chosen look: three looks pick a format by the exact name and fall back
 * to a default for other names, while the others use the slider's own text or a step number.
 * Synced rates go through syncRateName, which can also be called directly.
 */
#include "gui/kit/laf/NumbBoxText.h"

#include "gui/kit/resources/KitNumberText.h"
#include "modulation/LogInterpolate.h"

#include <cmath>

namespace
{
    using Size = BoxText::Size;

    // Rounds down, so 0.756 reads 75%.
    juce::String percentOf (float v) { return kit::formatNumber (std::floor (v * 100.0f)) + "%"; }

    /** A free rate: three decimals cut off in single precision, then the unit. */
    juce::String hertz (float f, const char* unit)
    {
        const auto cut = std::floor (f * 1000.0f) * 0.001f;
        return kit::formatNumber (cut) + unit;
    }

    // The results name no size and so take the default, pointHeight.
    BoxText noLabelText (const BoxTextInput& in, float v)
    {
        const auto& name = in.name;

        if (name == "PitchShift")
            return { juce::String (v > 0.0f ? "+" : v < 0.0f ? "-" : "") + juce::String ((int) std::abs (v)) + "st", 0.6f };

        if (name == "VeloRatio")
            return { "x" + kit::formatNumber (std::floor (v * 100.0f)), 0.6f };

        if (name == "Range")
            return { kit::formatNumber (std::floor (v * 100.0f)), 0.6f };

        // A factor just under 128 spreads 0..1 over 0 to 127: 1.0 gives 127 and 0.5 gives 63.
        if (name == "Velo")
            return { juce::String ((int) (v * 127.9999f)), 0.7f };

        // Negative numbers bring their own minus, so only the plus is added: 2 reads +2 and -1
        // reads -1.
        if (name == "Oct")
            return { juce::String (v > 0.5f ? "+" : "") + juce::String ((int) v), 0.79f };

        if (name == "Gate")
            return { percentOf (v), 0.7f };

        if (name == "Clock" || name == "Chainer Size" || name == "Chainer StepInc" || name == "RecLeng")
            return { in.sliderText, 0.7f };

        return { percentOf (v), 0.6f };
    }

    BoxText mod2Text (const BoxTextInput& in, float v)
    {
        const auto& name = in.name;
        const auto free = in.suffix == "nosync";
        const BoxText plain { name, 0.8f, Size::plainHeight };

        if (name == "LFO Rate" || name == "Rate" || name == "SAH Rate")
        {
            const auto top = name == "SAH Rate" ? 300.0 : 20.0;
            return { free ? hertz ((float) logInterpolate (v, 0.01, top), "Hz") : syncRateName (v), 0.8f, Size::plainHeight };
        }

        if (name == "Smth")
            return { name + " " + percentOf (v), 0.6f, Size::pointHeight };

        if (name == "Percent")
            return { percentOf (v), 0.8f, Size::plainHeight };

        // The centre 0.5 reads 0%, 0.75 reads 50% and 0.25 reads -50%.
        if (name == "Offset")
            return { kit::formatNumber (std::floor ((v - 0.5f) * 200.0f)) + "%", 0.8f, Size::plainHeight };

        return plain;
    }

    BoxText mod2BracketsText (const BoxTextInput& in, float v)
    {
        const auto& name = in.name;

        // The trailing space is part of the names matched. Values count from zero, so 0 is shown
        // as 1.
        if (name == "Start " || name == "Size ")
            return { name + " " + juce::String ((int) v + 1), 0.68f, Size::wholePointHeight };

        if (name == "loopSpdHz")
            return { hertz (logInterpolateF (v, 0.01f, 10.0f), " Hz"), 0.7f, Size::wholePointHeight };

        if (name == "stepratemode2")
        {
            // Two straight lines meet at 1 in the middle: v = 0 gives 0.1, 0.25 gives 0.55, 0.75
            // gives 10.5 and 1 gives 20.
            const auto m = v > 0.5f ? 1.0f + 38.0f * (v - 0.5f) : v < 0.5f ? 0.1f + 1.8f * v : 1.0f;
            return { "x" + kit::formatNumber (std::floor (m * 100.0f) * 0.01f), 0.6f, Size::wholePointHeight };
        }

        if (name == "Swing")
        {
            // The sign is split off so that it stands before the padding zeros: 0.625 ends in
            // +025% and 0.5 in 000%.
            const auto s = (int) std::floor ((v - 0.5f) * 200.0f);
            const auto sign = s > 0 ? "+" : s < 0 ? "-" : "";
            return { "Swg   " + juce::String (sign) + juce::String (std::abs (s)).paddedLeft ('0', 3) + "%", 0.68f,
                     Size::wholePointHeight };
        }

        return { name, 0.65f, Size::wholePointHeight };
    }
}

BoxText getBoxText (NumbBoxLook look, const BoxTextInput& input)
{
    const auto v = (float) input.value;

    switch (look)
    {
        case NumbBoxLook::noLabel:      return noLabelText (input, v);
        case NumbBoxLook::minMax:       return { input.sliderText, 0.65f };
        case NumbBoxLook::chainerStep:  return { juce::String ((int) v + 1), 0.65f };
        case NumbBoxLook::noteEcho:     return { input.sliderText, 0.7f };
        case NumbBoxLook::mod2:         return mod2Text (input, v);
        case NumbBoxLook::mod2Brackets: return mod2BracketsText (input, v);
    }

    // Reached only by a value outside the six looks, which gets an empty text.
    return {};
}

juce::String syncRateName (double x)
{
    // The 27 entries take indices 0 to 26. x = 1 scales to 26.9999 and picks the last one, where a
    // factor of 27 would run past the end; 0.5 picks index 13, "1/2T".
    static const char* const names[] = { "16/1", "8/1",  "4/1",   "2/1D", "4/1T",  "2/1",  "1/1D",
                                         "2/1T", "1/1",  "1/2D",  "1/1T", "1/2",   "1/4D", "1/2T",
                                         "1/4",  "1/8D", "1/4T",  "1/8",  "1/16D", "1/8T", "1/16",
                                         "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64" };

    // Checked before the cast, so that NaN or a huge value cannot reach an undefined conversion.
    const auto scaled = x * 26.9999;

    // NaN fails both comparisons, so the negated form rejects it too.
    if (! (scaled > -1.0 && scaled < (double) std::size (names)))
        return {};

    const auto index = (int) scaled; // truncation toward zero: -0.5 still reads "16/1"
    return juce::isPositiveAndBelow (index, (int) std::size (names)) ? juce::String (names[index]) : juce::String();
}
