/*
 * Keeps a rotary dial above two modulation slots and stores its note name as a dial property,
 * through one helper that serves both value changes and requests from outside.
 */
#include "gui/sequencers/HexaSeq_Knob.h"

#include "gui/kit/DisplayScale.h"
#include "gui/kit/KitLayout.h"

namespace
{
    using kit::trunc;
}

HexaSeq_Knob::HexaSeq_Knob()
{
    auto& dial = getMainKnob();
    dial.setTooltip ("Set the pitch value");
    dial.setRotaryParameters (1.45f * juce::MathConstants<float>::pi, 2.55f * juce::MathConstants<float>::pi, true);
    dial.setOpaque (false);
    // Turning the knob or automating it names the note at once.
    dial.onValueChange = [this] { namePitch(); };
    setOpaque (false);
}

void HexaSeq_Knob::namePitch()
{
    getMainKnob().getProperties().set ("Pitch", noteNameThroughScale (getMainKnob().getValue(), this));
}

void HexaSeq_Knob::updatePitchName()
{
    // A new scale leaves the dial's value alone, so onValueChange does not run and the name and
    // repaint have to be asked for here.
    namePitch();
    getMainKnob().repaint();
}

void HexaSeq_Knob::resized()
{
    // A 62 by 62 knob has 60 by 60 inside its margin: 38 rows for the dial and a strip of 22, cut
    // to 40 by 17 with a 17-pixel square slot at each end.
    auto area = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
    const auto W = area.getWidth(), H = area.getHeight();

    auto strip = area.removeFromBottom (trunc ((float) H * 0.37f));
    getMainKnob().setBounds (area);

    strip = strip.reduced (trunc ((float) W * 0.18f), trunc ((float) strip.getHeight() * 0.12f));
    strip.removeFromBottom (1);

    getModSlot (0).setBounds (strip.removeFromLeft (juce::jmin (strip.getWidth(), strip.getHeight())));
    getModSlot (1).setBounds (strip.removeFromRight (juce::jmin (strip.getWidth(), strip.getHeight())));
}

void HexaSeq_Knob::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    getMainKnob().setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
}
