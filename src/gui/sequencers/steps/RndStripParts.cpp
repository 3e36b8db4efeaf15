/*
 * Sets up the buttons and range sliders of the random strips and gives the buttons their colours.
 * Controls and looks belong to the caller, which must detach each look before destroying it.
 */
#include "gui/sequencers/steps/RndStripParts.h"

namespace rndstrip
{
    void setupRndButton (juce::Component& strip, KovaRndRstButton& button, juce::LookAndFeel& look, int index)
    {
        strip.addAndMakeVisible (button);
        button.setButtonText ("R");
        button.setLookAndFeel (&look);
        button.setTooltip (rndTooltip);
        button.setOpaque (true);
        button.index = index;
    }

    void buildArrowButton (juce::Component& strip, juce::TextButton& button, juce::LookAndFeel& arrowLook,
                           const juce::String& text, const juce::String& tooltip)
    {
        strip.addAndMakeVisible (button);
        button.setButtonText (text);

        // getLookAndFeel also returns a look inherited from a parent, so nothing is set when the
        // strip already supplies this one or when the call is repeated.
        if (&button.getLookAndFeel() != &arrowLook)
            button.setLookAndFeel (&arrowLook);

        button.setTooltip (tooltip);
        button.setOpaque (true);
    }

    void buildRangeSlider (juce::Component& strip, juce::Slider& slider, juce::LookAndFeel& numbBoxLook,
                           const juce::String& name)
    {
        strip.addAndMakeVisible (slider);

        if (&slider.getLookAndFeel() != &numbBoxLook)
            slider.setLookAndFeel (&numbBoxLook);

        slider.setName (name);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // JUCE measures these angles clockwise from the top: the arc starts at 234 degrees, lower
        // left, passes the top at 360 and ends at 486, which is 126, lower right. The final true
        // stops a drag at either end instead of wrapping round.
        slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        slider.setOpaque (true);
    }

    void colourButton (juce::TextButton& button, juce::Colour accent, juce::Colour background, juce::Colour textOff)
    {
        button.setColour (juce::TextButton::buttonOnColourId, accent);
        button.setColour (juce::TextButton::buttonColourId, background);
        button.setColour (juce::TextButton::textColourOffId, textOff);
        button.setColour (juce::TextButton::textColourOnId, accent);
    }
}
