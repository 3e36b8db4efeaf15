#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/laf/KovaCLAF_StepKnobs.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/steps/PitchRowParts.h"
#include "gui/sequencers/steps/StepLedStrip.h"

/** The M5816 pitch row: sixteen pitch knobs with two modulation slots each and the note name of
    each knob under it. [message thread] */
class M5816Seq_Pitchx16Panel : public StepRowBase
{
public:
    M5816Seq_Pitchx16Panel();
    ~M5816Seq_Pitchx16Panel() override;

    /** Knob n to "m5816_pitch" + n with its slots; the note labels follow the knobs. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourScheme() override;

    KovaModulatableKnob& getKnob (int i) { return knobs[(size_t) i]; }
    juce::Label& getNoteLabel (int i) { return noteLabels[(size_t) i]; }
    std::array<KovaModulatableKnob, stepgrid::numSteps>& getKnobs() noexcept { return knobs; }

private:
    SpinLockedShared<KovaCLAF_NoLabelKnob> knobLaf;
    SpinLockedShared<KovaCLAF_SeqPitchLabel> pitchLabelLaf;
    std::array<KovaModulatableKnob, stepgrid::numSteps> knobs;
    std::array<juce::Label, stepgrid::numSteps> noteLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (M5816Seq_Pitchx16Panel)
};

/** The M5816 panel's step LEDs: the shared numbered strip. */
class M5816Seq_StepLedPanel : public StepLedStrip
{
public:
    using StepLedStrip::StepLedStrip;
};
