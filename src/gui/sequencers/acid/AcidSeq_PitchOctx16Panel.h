#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_StepKnobs.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/acid/OctSlider.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** The Acid pitch row: per step a pitch knob with two modulation slots, the note name of its
    pitch and a five-cell octave selector. [message thread] */
class AcidSeq_PitchOctx16Panel : public StepRowBase
{
public:
    AcidSeq_PitchOctx16Panel();
    ~AcidSeq_PitchOctx16Panel() override;

    /** Knob n to "seq_pitch" + n with its slots, octave n to "seq_oct" + n (replacing any earlier
        binding); the note labels follow the knobs from now on. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Pitch with both slots and octave, one place left (0) or right (other). */
    void shiftSteps (int direction);

    void resized() override;
    void applyColourScheme() override;

    KovaModulatableKnob& getKnob (int i) { return knobs[(size_t) i]; }
    OctSlider& getOctSlider (int i) { return octSliders[(size_t) i]; }
    juce::Label& getNoteLabel (int i) { return noteLabels[(size_t) i]; }

private:
    SpinLockedShared<KovaCLAF_NoLabelKnob> noLabelKnobLaf;
    SpinLockedShared<KovaCLAF_OctSlider> octSliderLaf;
    SpinLockedShared<KovaCLAF_SeqPitchLabel> pitchLabelLaf;
    std::array<KovaModulatableKnob, stepgrid::numSteps> knobs;
    std::array<OctSlider, stepgrid::numSteps> octSliders;
    std::array<juce::Label, stepgrid::numSteps> noteLabels;
    std::vector<std::unique_ptr<KovaSliderAttachment>> octAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AcidSeq_PitchOctx16Panel)
};
