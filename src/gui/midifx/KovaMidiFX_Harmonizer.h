#pragma once

#include "gui/kit/controls/KovaModulatableNumbBox.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"

class MidiFxHarmonizerData;

/** One harmony voice: its number, a pitch shift "P" in semitones and a velocity ratio "V", each
    a number box with two modulation slots. [message thread] */
class HarmCtrlUnit2 : public KovaStrata2_GuiBase
{
public:
    HarmCtrlUnit2();
    ~HarmCtrlUnit2() override;

    /** Row i shows voice i + 1 and reads the ids of that voice. */
    void setRowIndex (int index);
    void attach (juce::AudioProcessorValueTreeState& state);
    void readState (const juce::ValueTree& unitTree);
    void resetRow();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label& getIndexLabel() noexcept { return indexLabel; }
    juce::Label& getLabel (int which) noexcept { return which == 0 ? pLabel : vLabel; }
    KovaModulatableNumbBox& getPitchBox() noexcept { return pitchBox; }
    KovaModulatableNumbBox& getRatioBox() noexcept { return ratioBox; }
    const juce::StringArray& getIds() const noexcept { return ids; }

private:
    SpinLockedShared<KovaCLAF_NumbLabel> numbLabelLaf;
    SpinLockedShared<KovaCLAF_MinMaxNumbBoxSlider> numbBoxLaf;
    int rowIndex = 0;
    juce::Label indexLabel, pLabel, vLabel;
    KovaModulatableNumbBox pitchBox { "PitchShift", 2 };
    KovaModulatableNumbBox ratioBox { "VeloRatio", 2 };
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmCtrlUnit2)
};

/** The harmonizer unit: six voice rows on one plate. [message thread] */
class KovaMidiFX_Harmonizer : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_Harmonizer (MidiFxHarmonizerData& data);

    void attachHarmonizerUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numRows = 6;
    HarmCtrlUnit2& getRow (int index) noexcept { return rows[(size_t) juce::jlimit (0, numRows - 1, index)]; }
    const juce::Path& getPlatePath() const noexcept { return platePath; }

private:
    std::array<HarmCtrlUnit2, numRows> rows;
    juce::Path platePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Harmonizer)
};
