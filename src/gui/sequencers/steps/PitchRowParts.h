#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/sequencers/steps/StepGrid.h"

/** What the pitch rows of the 16-step panels share: the note-name labels that follow their knobs
    and the five-value records a shift rotates. [message thread] */
namespace pitchrow
{
    /** {slot 2 depth, slot 2 source, slot 1 depth, slot 1 source, value}. */
    using Record = std::array<double, 5>;
    using Records = std::array<Record, stepgrid::numSteps>;

    /** A pitch in semitones, 0..12, also while no parameter holds the knob. */
    void setPitchRange (KovaModulatableKnob& knob);

    /** Visible child of row: text "C", the pitch-label look, centred, opaque. */
    void setupNoteLabel (juce::Component& row, juce::Label& label, juce::LookAndFeel& look);

    /** From now on the label names the knob's pitch through the display scale seen from row;
        named once at once. */
    void followPitch (juce::Component& row, KovaModulatableKnob& knob, juce::Label& label);

    Records readRecords (std::array<KovaModulatableKnob, stepgrid::numSteps>& knobs);
    void writeRecords (std::array<KovaModulatableKnob, stepgrid::numSteps>& knobs, const Records& records);

    /** Background bg, thumb, outline palette 17, slot outlines palette 25. */
    void colourKnob (KovaModulatableKnob& knob, const ThemePalette& palette, int scheme, juce::Colour thumb);
    /** Background palette 45, text palette 49. */
    void colourNoteLabel (juce::Label& label, const ThemePalette& palette, int scheme);
}
