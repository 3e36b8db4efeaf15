#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** One Acid step's modulation slots: four labelled pairs for the step's octave ("Oct"), accent
    ("Acc"), slide ("Sld") and on/off ("Prob") parameters. [message thread] */
class AcidSeq_ButtonModUnit : public KovaStrata2_GuiBase
{
public:
    AcidSeq_ButtonModUnit();
    ~AcidSeq_ButtonModUnit() override;

    /** Pair k to the slots of "seq_oct", "seq_acc", "seq_sld" and "seq_on" + step. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, int step);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    juce::Label& getLabel (int k) { return labels[(size_t) k]; }
    KovaPairOfModKnobs& getPair (int k) { return *pairs[k]; }

    static constexpr int numPairs = 4;

private:
    SpinLockedShared<KovaCLAF_ButtonModLabel> labelLaf;
    std::array<juce::Label, numPairs> labels;
    juce::OwnedArray<KovaPairOfModKnobs> pairs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AcidSeq_ButtonModUnit)
};

/** The Acid modulation row: one unit per step column. [message thread] */
class AcidSeq_ButtonModx16Panel : public StepRowBase
{
public:
    AcidSeq_ButtonModx16Panel();

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourScheme() override;

    AcidSeq_ButtonModUnit& getUnit (int i) { return units[(size_t) i]; }

private:
    std::array<AcidSeq_ButtonModUnit, stepgrid::numSteps> units;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AcidSeq_ButtonModx16Panel)
};
