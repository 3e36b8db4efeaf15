#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"

/** A pitch knob of the hexagon display: a rotary dial named "Pitch" over its two modulation
    slots, drawing nothing of its own so that the hexagon shows through. Whenever the dial's value
    changes it names its note in the dial's property "Pitch". [message thread] */
class HexaSeq_Knob : public KovaModulatableKnob
{
public:
    HexaSeq_Knob();

    /** Sets the dial's "Pitch" to the note name of its value under the display scale. */
    void updatePitchName();

    void paint (juce::Graphics&) override {}
    void resized() override;
    /** Stores the display background and clears the dial's own background. */
    void applyColourScheme() override;

private:
    void namePitch();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexaSeq_Knob)
};
