#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the kit's label looks share. [message thread] */
namespace kit
{
    /** Fills the label with its backgroundColourId, then draws the text in its textColourId with the
        font given, into (0, 0, w, h), on one line at the minimum horizontal scale given. */
    void drawFittedLabel (juce::Graphics&, juce::Label&, const juce::Font&, const juce::String& text,
                          juce::Justification, float minimumHorizontalScale = 0.5f);

    /** The same with the label's own text and justification. */
    void drawFittedLabel (juce::Graphics&, juce::Label&, const juce::Font&);
}
