#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** The sixteen chain steps, each a box choosing the snapshot that chain step plays; only the
    steps of the chain's length are enabled. [message thread] */
class KovaQuilt2_ChainerStepPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numSteps = 16;

    KovaQuilt2_ChainerStepPanel();
    ~KovaQuilt2_ChainerStepPanel() override;

    /** Binds box i to "snapshot_chainer_step" i + 1. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Enables boxes 0..lastStep and disables the rest, touching only those that change. */
    void setActiveSteps (int lastStep);

    juce::Slider& getStepBox (int index) noexcept { return stepBoxes[(size_t) index]; }

    /** Written by the owner before it sets this panel's bounds. */
    juce::Array<juce::Rectangle<int>> cellRects;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SpinLockedShared<KovaCLAF_ChainerStepNumbBoxSliderl> stepBoxLaf;
    std::array<KitSlider, numSteps> stepBoxes;
    std::vector<std::unique_ptr<KovaSliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_ChainerStepPanel)
};
