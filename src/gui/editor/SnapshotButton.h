#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/SnapButtonBase.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** The twelve snapshot buttons over a hidden slider bound to "snapshot_snap": a click selects,
    as a step of the undo history of its own, and a change of the parameter lights its button
    within 100 ms without being sent back. [message thread] */
class SnapshotButton : public KovaStrata2_GuiBase
{
public:
    static constexpr int radioGroupId = 1000;

    SnapshotButton();
    ~SnapshotButton() override;

    /** Binds the hidden slider to "snapshot_snap" and lights the button of its value. */
    void attach (juce::AudioProcessorValueTreeState& state);

    SnapButtonBase& getButton (int index) noexcept { return *buttons[(size_t) index]; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    juce::Slider& getHiddenSlider() noexcept { return hiddenSlider; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void layoutChildren() override;
    void timerCallback (int timerID) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

private:
    SpinLockedShared<KovaCLAF_SeqDirButton> seqDirButtonLaf;
    int currentIndex = 0;
    KitSlider hiddenSlider;
    std::array<std::unique_ptr<SnapButtonBase>, SnapButtonBase::numSnapshots> buttons;
    std::unique_ptr<KovaSliderAttachment> attachment;
    juce::RangedAudioParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotButton)
};
