/*
 * Holds the helpers that effect units share for restoring controls from a state tree, styling them
 * and writing their values as text. The read functions all go through readFinite, so a missing or
 * non-finite property leaves its control alone, and other values are limited to the control's
 * range or, for a toggle, compared with a threshold. Restored values are set with notifications,
 * so listeners follow as they do for a change by hand. The text functions cut their numbers down
 * instead of rounding to the nearest.
 */
#include "gui/midifx/MidiFxUnitControls.h"

#include <cmath>

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/resources/ThemePalette.h"
#include "gui/midifx/MidiFxColours.h"

namespace MidiFxUnitControls
{
void setFreeRange (juce::Slider& slider, double low, double high, double step, double resetValue)
{
    slider.setRange (low, high, step);
    slider.setDoubleClickReturnValue (true, resetValue);
}

// Use out only after a true result: it is also written when the number is not finite. A text
// without a leading number parses as 0 and counts as finite, so it does set the control.
bool readFinite (const juce::ValueTree& tree, const juce::String& name, double& out)
{
    const juce::Identifier id (name);

    if (! tree.hasProperty (id))
        return false;

    // Numbers are taken as they are; texts (attributes of preset files) are parsed.
    const auto& v = tree.getProperty (id);
    out = v.isString() ? v.toString().getDoubleValue() : (double) v;
    return std::isfinite (out);
}

void readSlider (juce::Slider& slider, const juce::ValueTree& tree, const juce::String& name)
{
    double v = 0.0;

    // Synchronous, so listeners have run before the next property is read. An unchanged value
    // notifies no one.
    if (readFinite (tree, name, v))
        slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), v), juce::sendNotificationSync);
}

void readToggle (juce::Button& button, const juce::ValueTree& tree, const juce::String& name)
{
    double v = 0.0;

    if (readFinite (tree, name, v))
        button.setToggleState ((float) v > 0.5f, juce::sendNotification);
}

namespace
{
    /** Each slot's source, then its depth: a depth only reaches a slot that has a source. */
    template <typename Control>
    void readSlots (Control& control, const juce::ValueTree& tree, const juce::String& id)
    {
        // Names and parts count from 1, slots from 0: "_modsrc1" sets slot 0, and "_moddep1" sets
        // part 1, the depth belonging to it.
        for (int k = 1; k <= 2; ++k)
        {
            double v = 0.0;

            if (readFinite (tree, id + "_modsrc" + juce::String (k), v))
                control.getModSlot (k - 1).setSource (juce::jlimit (0.0, 12.0, v));

            if (readFinite (tree, id + "_moddep" + juce::String (k), v))
                control.setPartValue (k, juce::jlimit (-1.0, 1.0, v));
        }
    }
}

void readKnob (KovaModulatableKnob& knob, const juce::ValueTree& tree, const juce::String& id)
{
    readSlider (knob.getMainKnob(), tree, id);
    readSlots (knob, tree, id);
}

void readNumbBox (KovaModulatableNumbBox& box, const juce::ValueTree& tree, const juce::String& id)
{
    readSlider (box.getNumberBox(), tree, id);
    readSlots (box, tree, id);
}

void styleLabel (juce::Label& label, juce::LookAndFeel& laf, const juce::String& text, juce::Justification justification,
                 juce::Colour background, juce::Colour textColour)
{
    label.setText (text, juce::dontSendNotification);
    // The label does not own the look: the caller keeps it alive and detaches it before it goes.
    label.setLookAndFeel (&laf);
    label.setJustificationType (justification);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, textColour);
    label.setOpaque (true);
}

void styleNumbBox (KovaModulatableNumbBox& box, const ThemePalette& p)
{
    box.applyLookAndFeel();
    box.setBackgroundColour (p[112]);
    auto& slider = box.getNumberBox();
    slider.setColour (juce::Slider::backgroundColourId, p[116]);
    slider.setColour (juce::Slider::textBoxTextColourId, MidiFxColours::darkened (p[111], 0.625f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, MidiFxColours::lightened (p[111], 0.33333334f));
    box.setModKnobOutlineColour (p[119]);
}

void styleBoxSlider (juce::Slider& slider, juce::LookAndFeel& laf, const juce::String& name, juce::Colour background,
                     const ThemePalette& p)
{
    slider.setLookAndFeel (&laf);
    slider.setName (name);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setPopupMenuEnabled (true);
    slider.setOpaque (true);
    slider.setColour (juce::Slider::backgroundColourId, background);
    slider.setColour (juce::Slider::textBoxTextColourId, MidiFxColours::darkened (p[111], 0.625f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, MidiFxColours::lightened (p[111], 0.33333334f));
}

juce::String realText (double value)
{
    // Six significant digits without trailing zeros, which hides the binary remainder left by
    // multiplying by 0.1: 30.0 gives "30" and 16.6 gives "16.6".
    return juce::String::formatted ("%g", value);
}

juce::String offsetText (double v)
{
    // floor goes towards minus infinity, so the two signs differ: 0.5 gives 166.5, then 166 and
    // "+16.6%", while -0.5 gives -167 and "-16.7%".
    return juce::String (v > 0.0 ? "+" : "") + realText (std::floor (v * 33.3 * 10.0) * 0.1) + "%";
}

juce::String freeDelayText (double v)
{
    // The [4/4] Pade approximation of 20^v, as the engine reads the same knob.
    const auto b = std::log (20.0) * v;
    const auto e = ((((b + 20.0) * b + 180.0) * b + 840.0) * b + 1680.0)
                   / ((((b - 20.0) * b + 180.0) * b - 840.0) * b + 1680.0);
    // Counted in tenths of a millisecond until the final 0.1. At v = 0, e is 1 and the text is
    // "30ms"; at v = 1, e is about 19.98, the sum about 10000.9 and the text "1000ms". An exact
    // exponential would show about 1001 there, so the approximation is part of the displayed
    // value.
    return realText (std::floor ((e - 1.0) / 19.0 * 9711.0 + 300.0) * 0.1) + "ms";
}

juce::String semitoneText (double v)
{
    // The cast drops the fraction towards zero, but the sign is chosen before it: 7.9 gives
    // "+7st", -7.9 gives "-7st" and 0.4 gives "+0st".
    return juce::String (v > 0.0 ? "+" : "") + juce::String ((int) v) + "st";
}

int sentControllerValue (double value, double range, double minimum)
{
    // The factor just under 128 lets a minimum of 1 reach 127 and not 128. With minimum 0.5, low
    // is 63; range 1 and value 0.5 then give 64 * 0.5 + 63 = 95.
    const auto low = std::floor (minimum * 127.9999);
    const auto v = std::floor (range * (127.0 - low) * value + low);
    // A non-finite result becomes 0 first, as converting NaN to int is undefined.
    return (int) juce::jlimit (0.0, 127.0, std::isfinite (v) ? v : 0.0);
}

juce::String rangeText (double v)
{
    // The extra 0.9 keeps products that fall just short of a whole number from losing one, and 1.0
    // still reads 100.
    return "RNG " + juce::String ((int) (v * 100.9)) + "%";
}

juce::String minimumText (double v)
{
    // Full scale reads 127 and 0.5 reads 63, the cast dropping the fraction of 63.95.
    return "Min  " + juce::String ((int) (v * 127.9));
}
}
