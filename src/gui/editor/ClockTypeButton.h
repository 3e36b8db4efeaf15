#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** The clock-type selector "-" "T" "D" (normal, triplet, dotted notes) over a hidden slider bound
    to "seq_clktype": a click writes the slider, and a change of the slider lights its button
    through a 100 ms follow timer, so automation and preset loads reach the buttons. [message thread] */
class ClockTypeButton : public KovaStrata2_GuiBase
{
public:
    ClockTypeButton();
    ~ClockTypeButton() override;

    /** Binds the hidden slider to "seq_clktype" and lights the button of its value. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerId) override;

    void paint (juce::Graphics&) override;
    void resized() override { layoutChildren(); }
    void layoutChildren() override;

    int getSelectedIndex() const noexcept { return selectedIndex; }
    juce::TextButton& getButton (int index) { return buttons[(size_t) index]; }

private:
    SpinLockedShared<KovaCLAF_SeqDirButton> look;
    int selectedIndex = 0;
    KitSlider hiddenSlider;
    std::array<juce::TextButton, 3> buttons;
    const juce::StringArray texts { "-", "T", "D" };
    std::unique_ptr<KovaSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClockTypeButton)
};
