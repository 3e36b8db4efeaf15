/*
 * Provides a rotary slider whose look, angles, range and colours are all set in the constructor,
 * so that a page only has to place it; hovered() marks it as under the mouse through a property.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/resources/SpinLockedShared.h"

/** A slider wearing a shared kit look, set up as the panels set theirs up. */
template <typename LookType>
class DressedSlider : public juce::Slider
{
public:
    DressedSlider (const juce::String& name, double value, float startInPi = 1.2f, float endInPi = 2.8f,
                   double minimum = 0.0, double maximum = 1.0)
    {
        setLookAndFeel (&look.get());
        setName (name);
        setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        /* JUCE counts these angles clockwise from the top: the defaults run from 216 to 504
           degrees, a sweep of 288 with the gap at the bottom. */
        setRotaryParameters (startInPi * juce::MathConstants<float>::pi, endInPi * juce::MathConstants<float>::pi, true);
        /* The range comes before the value, since setValue clamps to the range in force; an
           interval of 0 means no steps. */
        setRange (minimum, maximum, 0.0);
        setValue (value, juce::dontSendNotification);
        setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
        setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
        setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
        setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
        setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff909090));
        setColour (juce::Slider::trackColourId, juce::Colour (0xff0073a8));
    }

    /* The look member is destroyed before the Slider base, so the slider must let go of it first. */
    ~DressedSlider() override { setLookAndFeel (nullptr); }

    DressedSlider& hovered()
    {
        getProperties().set ("kit_hover", true);
        return *this;
    }

private:
    SpinLockedShared<LookType> look;
};
