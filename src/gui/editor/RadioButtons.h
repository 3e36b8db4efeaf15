#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The colours of a row of selector buttons. */
struct RadioButtonColours
{
    juce::Colour off, on, textOff, textOn;
};

/** Makes button a visible, opaque child of parent in radio group 1000 that toggles when clicked,
    drawn by look in the given colours. */
inline void setUpRadioButton (juce::Component& parent, juce::TextButton& button, juce::LookAndFeel& look,
                              const RadioButtonColours& colours)
{
    parent.addAndMakeVisible (button);
    button.setRadioGroupId (1000);
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    button.setOpaque (true);
    button.setColour (juce::TextButton::buttonColourId, colours.off);
    button.setColour (juce::TextButton::buttonOnColourId, colours.on);
    button.setColour (juce::TextButton::textColourOffId, colours.textOff);
    button.setColour (juce::TextButton::textColourOnId, colours.textOn);
}

/** Lets the buttons drop their shared look before it is released. */
template <typename Buttons>
void releaseLooks (Buttons& buttons)
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}
