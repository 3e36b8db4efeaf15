/*
 * Gives the pitch rows their note labels, colours and knob range, and copies whole knob states in
 * and out for shifting. The functions keep no state of their own; followPitch leaves a callback in
 * the knob's slider that refers to the objects passed in.
 */
#include "gui/sequencers/steps/PitchRowParts.h"

#include "gui/kit/DisplayScale.h"

namespace pitchrow
{
    void setPitchRange (KovaModulatableKnob& knob)
    {
        knob.getMainKnob().setRange (0.0, 12.0, 1.0);
    }

    void setupNoteLabel (juce::Component& row, juce::Label& label, juce::LookAndFeel& look)
    {
        row.addAndMakeVisible (label);
        label.setText ("C", juce::dontSendNotification);
        // The label does not own the look, so the caller must detach it before the look is
        // destroyed.
        label.setLookAndFeel (&look);
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
    }

    void followPitch (juce::Component& row, KovaModulatableKnob& knob, juce::Label& label)
    {
        auto& slider = knob.getMainKnob();
        // The references are kept beyond this call, so row and label must outlive the slider's use
        // of the callback.
        const auto name = [&row, &slider, &label]
        {
            label.setText (noteNameThroughScale ((float) slider.getValue(), &row), juce::dontSendNotification);
        };

        // This replaces any earlier onValueChange, so a slider can feed only one label this way.
        slider.onValueChange = name;
        name();
    }

    Records readRecords (std::array<KovaModulatableKnob, stepgrid::numSteps>& knobs)
    {
        Records records {};

        for (size_t i = 0; i < knobs.size(); ++i)
            knobs[i].getAllValues (records[i].data());

        return records;
    }

    void writeRecords (std::array<KovaModulatableKnob, stepgrid::numSteps>& knobs, const Records& records)
    {
        // setAllValues must take the five values in the order getAllValues filled them in
        // readRecords.
        for (size_t i = 0; i < knobs.size(); ++i)
            knobs[i].setAllValues (records[i].data());
    }

    void colourKnob (KovaModulatableKnob& knob, const ThemePalette& palette, int scheme, juce::Colour thumb)
    {
        knob.setBackgroundColour (palette.scheme (9, scheme));
        knob.getMainKnob().setColour (juce::Slider::thumbColourId, thumb);
        knob.getMainKnob().setColour (juce::Slider::rotarySliderOutlineColourId, palette.scheme (17, scheme));
        knob.setModKnobOutlineColour (palette.scheme (25, scheme));
    }

    void colourNoteLabel (juce::Label& label, const ThemePalette& palette, int scheme)
    {
        label.setColour (juce::Label::backgroundColourId, palette.scheme (45, scheme));
        label.setColour (juce::Label::textColourId, palette.scheme (49, scheme));
    }
}
