/*
 * Paints a label's background and then one line of text over it; the short overload takes text and
 * justification from the label and leaves the minimum scale at its default of 0.5.
 */
#include "KitLabelDrawing.h"

void kit::drawFittedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, const juce::String& text,
                           juce::Justification justification, float minimumHorizontalScale)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (text, 0, 0, label.getWidth(), label.getHeight(), justification, 1, minimumHorizontalScale);
}

void kit::drawFittedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font)
{
    drawFittedLabel (g, label, font, label.getText(), label.getJustificationType());
}
