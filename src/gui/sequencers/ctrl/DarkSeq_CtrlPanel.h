#pragma once

#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"

/** The Dark sequencer's control strip: for each half of the steps a caption, a direction row and
    an octave row inside a framed group, then three rows of knobs. The octave captions, the
    knob-range caption and selector and the clock multiplier are built but not placed. [message thread] */
class DarkSeq_CtrlPanel : public SeqCtrlStripBase
{
public:
    DarkSeq_CtrlPanel();
    ~DarkSeq_CtrlPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    DarkSeqDirTpButton& getDirectionRow (int half) noexcept { return half == 0 ? direction1 : direction2; }
    DarkSeqDirTpButton& getOctaveRow (int half) noexcept { return half == 0 ? octave1 : octave2; }
    juce::Label& getStepLabel (int half) noexcept { return half == 0 ? stepLabel1 : stepLabel2; }
    KnobRangeButton& getKnobRangeButton() noexcept { return knobRangeButton; }
    const juce::Path& getGroupBoxPath() const noexcept { return groupBox; }

private:
    void attachSelectors (juce::AudioProcessorValueTreeState&) override;
    void setUpCtrlLabel (juce::Label& label, const juce::String& text);

    SpinLockedShared<KovaCLAF_ParamLabel> paramLabelLaf;
    DarkSeqDirTpButton direction1, direction2;
    juce::Label stepLabel1, stepLabel2;
    DarkSeqDirTpButton octave1, octave2;
    juce::Label octLabel1, octLabel2;
    juce::Label knobRangeLabel;
    KnobRangeButton knobRangeButton;
    juce::Path groupBox;
};
