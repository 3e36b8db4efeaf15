#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_PanelButtons.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/midifx/MapEditor.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxScaleData;

/** The scale unit: the map grid, the root knob "Root" with its note name, "Root Shift", and the
    arrows that step through the scale presets. Its title shows the last loaded preset's name.
    [message thread] */
class KovaMidiFX_Scaler : public KovaMidiFxPanelBase
{
public:
    KovaMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData& data);
    ~KovaMidiFX_Scaler() override;

    void attachScalerUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;

    /** Loads the next (or previous) preset of the user's scale folder. */
    void stepScalePreset (bool forward);

    MapEditor& getMapEditor() noexcept { return mapEditor; }
    juce::Label& getRootLabel() noexcept { return rootLabel; }
    KovaModulatableKnob& getRootKnob() noexcept { return rootKnob; }
    juce::TextButton& getShiftButton() noexcept { return shiftButton; }
    juce::TextButton& getPreviousButton() noexcept { return previousButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }

private:
    void showRoot();

    SpinLockedShared<KovaCLAF_NumbLabel> numbLabelLaf;
    SpinLockedShared<KovaCLAF_RootShiftButton> rootShiftLaf;
    SpinLockedShared<KovaCLAF_ArrowButton> arrowLaf;
    MapEditor mapEditor;
    juce::Label rootLabel;
    KovaModulatableKnob rootKnob;
    juce::TextButton shiftButton { "Root\nShift" };
    juce::TextButton previousButton { "<" }, nextButton { ">" };
    juce::Path backdropPath;
    std::unique_ptr<KovaButtonAttachment> shiftAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Scaler)
};
