#pragma once

#include "gui/kit/controls/KovaEnvPointsControlField.h"
#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"

class MidiFxVeloData;

/** The square view of the velocity curve: a 4 x 4 grid over a 16 x 16 grid, rendered once per
    layout, with the curve point editor on top while the unit is enabled. [message thread] */
class VeloShapePanel : public KovaStrata2_GuiBase
{
public:
    VeloShapePanel (juce::ValueTree curveTree, juce::UndoManager* undoManager);

    void paint (juce::Graphics&) override;
    void resized() override;
    void enablementChanged() override;
    void layoutChildren() override;

    KovaEnvPointsControlField& getPointEditor() noexcept { return pointEditor; }
    juce::Rectangle<int> getInnerArea() const noexcept { return innerArea; }

private:
    KovaEnvPointsControlField pointEditor;
    juce::Path majorGridPath, minorGridPath;
    float gridLineThickness = 1.0f;
    juce::Rectangle<int> innerArea;
    std::array<float, 5> gridX {}, gridY {};
    juce::Image gridImage;
    juce::CriticalSection imageLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloShapePanel)
};

/** The velocity unit: the curve view, "Rnd" and the target range "Hi"/"Lo". The curve lives in
    the processor's "velocurve" tree; each sampled curve reaches the engine 10 ms after the point
    editor delivers it, so a burst of edits hands over only the last one. [message thread] */
class KovaMidiFX_Velo : public KovaMidiFxPanelBase
{
public:
    KovaMidiFX_Velo (const juce::ValueTree& curveTree, juce::UndoManager* undoManager, MidiFxVeloData& data);
    ~KovaMidiFX_Velo() override;

    void attachVeloUnit (juce::AudioProcessorValueTreeState& state);

    /** Keeps a copy of the samples and hands them over 10 ms later. */
    void receiveCurveSamples (const juce::Array<float>& samples);
    /** Hands the kept samples to the effect's model now. */
    void sendCurveToEngine();

    void resetUnit() override;
    void writeUnitState (juce::ValueTree& parent) override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;
    juce::XmlElement createUnitPresetXml (const juce::String& presetName) override;
    KovaXmlNames unitPresetNames() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;

    /** A copy of a "velocurve" tree with 2 to 1024 points of finite factors (limited to 0..1), or
        an invalid tree when the given one is anything else. */
    static juce::ValueTree sanitisedCurve (const juce::ValueTree& curve);

    VeloShapePanel& getShapePanel() noexcept { return shapePanel; }
    KovaModulatableNumbBox& getRndBox() noexcept { return rndBox; }
    KovaModulatableNumbBox& getRangeBox (int i) noexcept { return rangeBoxes[(size_t) juce::jlimit (0, 1, i)]; }
    juce::Label& getRndLabel() noexcept { return rndLabel; }
    juce::Label& getRangeLabel() noexcept { return rangeLabel; }
    juce::Label& getRangeLabel (int i) noexcept { return rangeLabels[(size_t) juce::jlimit (0, 1, i)]; }
    const juce::Array<float>& getCurveSamples() const noexcept { return curveSamples; }
    const juce::Path& getPlatePath() const noexcept { return framePath; }

private:
    void installTexts();

    SpinLockedShared<KovaCLAF_TwoLinesLabel> twoLinesLaf;
    SpinLockedShared<KovaCLAF_FxUnitLabel> labelLaf;
    VeloShapePanel shapePanel;
    juce::Label rndLabel, rangeLabel;
    KovaModulatableNumbBox rndBox { "----", 2 };
    std::array<KovaModulatableNumbBox, 2> rangeBoxes;
    std::array<juce::Label, 2> rangeLabels;
    juce::Array<float> curveSamples;
    juce::Path framePath;
    MidiFxVeloData& veloModel;
    juce::UndoManager* undoManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Velo)
};
