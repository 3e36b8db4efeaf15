#pragma once

#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/midifx/KovaMidiFxPanelBase.h"

class MidiFxOctData;

/** The octave unit: one modulatable knob "Oct" (-2..2 octaves) over a read-out of its value, on a
    rounded plate. [message thread] */
class KovaMidiFX_Oct : public KovaMidiFxPanelBase
{
public:
    explicit KovaMidiFX_Oct (MidiFxOctData& data);
    ~KovaMidiFX_Oct() override;

    /** Power on "fx_oct_onoff", the knob on "fx_oct" and its slots. */
    void attachOctUnit (juce::AudioProcessorValueTreeState& state);

    void resetUnit() override;
    void readUnitState (const juce::ValueTree& unitTree) override;
    void setUnitEnabled (bool on) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    KovaModulatableKnob& getKnob() noexcept { return octaveKnob; }
    juce::Label& getValueLabel() noexcept { return octaveValueLabel; }
    const juce::Path& getPlatePath() const noexcept { return platePath; }

private:
    SpinLockedShared<KovaCLAF_OctLabel> valueLaf;
    KovaModulatableKnob octaveKnob;
    juce::Label octaveValueLabel;
    juce::Path platePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Oct)
};
