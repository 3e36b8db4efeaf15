#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/OneShotTimer.h"
#include "gui/kit/ParameterAttachments.h"
#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"
#include "gui/sequencers/steps/StepRowBase.h"
#include "gui/kit/controls/KitSlider.h"

/** A row of sixteen step-probability sliders drawn as bars from the left; each reads
    "Prob N%" in its value bubble. [message thread] */
class StepProb16Panel : public StepRowBase,
                        public juce::SettableTooltipClient
{
public:
    StepProb16Panel();
    ~StepProb16Panel() override;

    /** Binds slider n to baseId + n (replacing any earlier binding) and installs the value texts;
        1800 ms later, inside an editor, the value bubbles show while dragging. */
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& baseId, double number);

    /** Inside an editor, lets the bubbles show on drag and hover too (not while one is shown). */
    void enableValuePopups();

    /** One place left (0) or right (any other value), with notification. */
    void shiftSteps (int direction);

    void resized() override;
    void applyColourScheme() override;

    juce::Slider& getSlider (int index) { return sliders[(size_t) index]; }
    double getNumber() const noexcept { return number; }

    /** "Prob " + floor (value x 100) + "%". */
    static juce::String probabilityText (double value);

    static constexpr auto tooltipText = "Sets the step trigger probability 0~100%";

private:
    void setupSlider (juce::Slider& slider, const juce::String& name);
    void setPopups (bool showOnHover);

    SpinLockedShared<KovaCLAF_ProbSlider> probSliderLaf;
    std::array<KitSlider, stepgrid::numSteps> sliders;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;
    int inset = 1;
    double number = 0.0;
    OneShotTimer popupsOffHover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepProb16Panel)
};
