#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_LinearSliders.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/steps/PitchRowParts.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** The Step16 pitch row: sixteen vertical pitch bars with two modulation slots each and the note
    name under each bar. The row takes the bars' mouse: a drag that wanders sideways hands the
    gesture from bar to bar, each pressed where the pointer enters it. [message thread] */
class Step16Seq_Pitchx16Panel : public StepRowBase,
                                public juce::SettableTooltipClient
{
public:
    Step16Seq_Pitchx16Panel();
    ~Step16Seq_Pitchx16Panel() override;

    /** Knob n to "step16_pitch" + n with its slots; the note labels follow the knobs. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourScheme() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    KovaModulatableKnob& getKnob (int i) { return knobs[(size_t) i]; }
    juce::Label& getNoteLabel (int i) { return noteLabels[(size_t) i]; }
    std::array<KovaModulatableKnob, stepgrid::numSteps>& getKnobs() noexcept { return knobs; }

private:
    juce::Slider* barAt (juce::Point<int> p);
    /** The row's event, in the bar's own coordinates. */
    void forward (juce::Slider& bar, const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&));

    SpinLockedShared<KovaCLAF_Step16StepSlider> stepSliderLaf;
    SpinLockedShared<KovaCLAF_SeqPitchLabel> pitchLabelLaf;
    std::array<KovaModulatableKnob, stepgrid::numSteps> knobs;
    std::array<juce::Label, stepgrid::numSteps> noteLabels;
    juce::Array<juce::Rectangle<int>> knobRects;
    juce::Slider* swipeTarget = nullptr;
    int leftLimit = 0, rightLimit = 0, centreY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Step16Seq_Pitchx16Panel)
};
