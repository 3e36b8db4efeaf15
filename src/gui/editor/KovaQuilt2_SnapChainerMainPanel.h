#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/KovaQuilt2_ChainerPlayPosBar.h"
#include "gui/editor/KovaQuilt2_ChainerStepPanel.h"
#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/controls/KitSlider.h"
#include "gui/kit/ParameterAttachments.h"

/** The snapshot chainer: switch, chain length, steps per chain step, the chain's snapshots and
    the strip showing the chain step being played. [message thread] */
class KovaQuilt2_SnapChainerMainPanel : public KovaStrata2_GuiBase
{
public:
    /** position: the engine's chainer position Value. */
    explicit KovaQuilt2_SnapChainerMainPanel (juce::Value& position);
    ~KovaQuilt2_SnapChainerMainPanel() override;

    /** Binds the switch, the two boxes and the steps; call once. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton& getPowerToggle() noexcept { return powerToggle; }
    juce::Slider& getSizeBox() noexcept { return sizeBox; }
    juce::Slider& getIncrementBox() noexcept { return incrementBox; }
    KovaQuilt2_ChainerStepPanel& getStepPanel() noexcept { return stepPanel; }
    KovaQuilt2_ChainerPlayPosBar& getPositionStrip() noexcept { return positionStrip; }

private:
    SpinLockedShared<KovaCLAF_SnapButtonLabel> labelLaf;
    SpinLockedShared<KovaCLAF_EuclidPowerButton> powerLaf;
    SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> numbBoxLaf;

    juce::Array<juce::Rectangle<int>> cellRects;
    juce::Label titleLabel;
    juce::TextButton powerToggle;
    juce::Label sizeLabel, incrementLabel;
    KitSlider sizeBox, incrementBox;
    KovaQuilt2_ChainerStepPanel stepPanel;
    KovaQuilt2_ChainerPlayPosBar positionStrip;

    std::unique_ptr<KovaButtonAttachment> powerAttachment;
    std::vector<std::unique_ptr<KovaSliderAttachment>> boxAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_SnapChainerMainPanel)
};
