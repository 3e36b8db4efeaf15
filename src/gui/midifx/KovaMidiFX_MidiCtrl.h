#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"
#include "gui/kit/ParameterAttachments.h"

class MidiFxMidiCtrlData;

/** One controller column: a modulatable knob named after the stream ("MW", "PB" or "AT") whose
    text is the value it sends, a "Rng" box and, but for "PB", a "Min" box. [message thread] */
class MidiCtrlUnit : public KovaStrata2_GuiBase
{
public:
    explicit MidiCtrlUnit (const juce::String& rowName);
    ~MidiCtrlUnit() override;

    /** The knob on base id P with its slots, "Rng" on P + "max", "Min" on P + "min". */
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& baseId);
    void readState (const juce::ValueTree& unitTree);
    void resetControl();

    void paint (juce::Graphics&) override;
    void resized() override;

    KovaModulatableKnob& getKnob() noexcept { return valueKnob; }
    juce::Slider& getRangeBox() noexcept { return rangeBox; }
    juce::Slider& getMinBox() noexcept { return minBox; }
    bool hasMinBox() const noexcept { return rowName != "PB"; }

private:
    void installTexts();
    juce::String baseId() const;

    SpinLockedShared<KovaCLAF_NumbLabel> numbLabelLaf;
    SpinLockedShared<KovaCLAF_MinMaxNumbBoxSlider> numbBoxLaf;
    const juce::String rowName;
    juce::Slider rangeBox, minBox;
    KovaModulatableKnob valueKnob;
    std::vector<std::unique_ptr<KovaSliderAttachment>> sliderAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCtrlUnit)
};

/** The MIDI controller unit: mod wheel, pitch bend and aftertouch columns on three plates.
    [message thread] */
class KovaMidiFX_MidiCtrl : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_MidiCtrl (MidiFxMidiCtrlData& data);

    void attachMidiCtrlUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MidiCtrlUnit& getRow (int index) noexcept { return index == 0 ? mwRow : (index == 1 ? pbRow : atRow); }
    const juce::Path& getPlatePath() const noexcept { return framePath; }

private:
    MidiCtrlUnit mwRow { "MW" }, pbRow { "PB" }, atRow { "AT" };
    juce::Path framePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_MidiCtrl)
};
