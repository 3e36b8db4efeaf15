#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"
#include "gui/sequencers/steps/StepRowBase.h"

/** One Step16 step's action: eight radio buttons (normal, divide or repeat by 2, 3, 4, mute,
    skip, reverse, reset) over a hidden slider that carries the action value, and a toggle that
    turns "/2" "/3" "/4" (divide) into "x2" "x3" "x4" (repeat). [message thread] */
class Step16Seq_StepActUnit : public KovaStrata2_GuiBase
{
public:
    static constexpr int numActions = 8;
    static constexpr int radioGroup = 1000;

    Step16Seq_StepActUnit();
    ~Step16Seq_StepActUnit() override;

    /** Binds the action to "step16_stepact" + (stepIndex + 1) and the toggle to
        "step16_stepactdivmul" + (stepIndex + 1), replacing earlier bindings. */
    void attach (juce::AudioProcessorValueTreeState& state, int stepIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    juce::TextButton& getActionButton (int i) { return actionButtons[(size_t) i]; }
    juce::TextButton& getToggle() noexcept { return toggle; }
    juce::Slider& getActionSlider() noexcept { return actionSlider; }

private:
    void lightFromSlider();
    void updateDivMulTexts();

    SpinLockedShared<KovaCLAF_Step16StepActButton> actButtonLaf;
    SpinLockedShared<KovaCLAF_MulDivButton> mulDivLaf;
    juce::Slider actionSlider;
    std::array<juce::TextButton, numActions> actionButtons;
    juce::TextButton toggle;
    std::unique_ptr<KovaSliderAttachment> actionAttachment;
    std::unique_ptr<KovaButtonAttachment> toggleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Step16Seq_StepActUnit)
};

/** The Step16 step-action row: one unit per column. Its lock is taken by the panel's shift.
    [message thread] */
class Step16Seq_StepAct16Panel : public StepRowBase
{
public:
    Step16Seq_StepAct16Panel();

    void resized() override;
    void applyColourScheme() override;

    Step16Seq_StepActUnit& getUnit (int i) { return units[(size_t) i]; }
    juce::CriticalSection& getLock() noexcept { return rowLock; }

private:
    std::array<Step16Seq_StepActUnit, stepgrid::numSteps> units;
    juce::CriticalSection rowLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Step16Seq_StepAct16Panel)
};
