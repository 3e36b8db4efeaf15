#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/kit/controls/KovaModulatableKnob.h"
#include "gui/kit/controls/ResetKnob.h"
#include "gui/kit/laf/KovaCLAF_StepKnobs.h"

/** The Hexa sequencer's control strip: the feel knobs of the sequencer-control set (shuffle,
    velocity, gate, accent, reset count, pitch shift) in three rows, and a clock-multiplier knob
    that is bound and modulatable but never placed. Each knob writes its value text under the
    dial through the text the dial returns for its value. [message thread] */
class HexaSeq_CtrlPanel : public KovaStrata2_GuiBase
{
public:
    HexaSeq_CtrlPanel();
    ~HexaSeq_CtrlPanel() override;

    /** Binds the seven knobs to "seq_clkmul" .. "seq_pshift" and their modulation companions and
        installs their value texts; a second call replaces every attachment. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numKnobs = 7;

    /** 0 "Clk Mul", 1 "Shuffle", 2 "Velo", 3 "Gate", 4 "Acc", 5 "Reset", 6 "P-Shift". */
    KovaModulatableKnob& getKnob (int index);
    ResetKnob& getResetKnob() noexcept { return resetKnob; }

    // The value texts of the dials, for a dial value v in the parameter's own units.
    static juce::String clockMultiplierText (double v);
    static juce::String shuffleText (double v);
    static juce::String velocityText (double v);
    static juce::String percentText (double v);
    static juce::String resetCountText (double v);
    static juce::String pitchShiftText (double v);

private:
    SpinLockedShared<KovaCLAF_SeqCtrlKnob> seqCtrlKnobLaf;

    KovaModulatableKnob clockMultiplierKnob, shuffleKnob, velocityKnob, gateKnob, accentKnob;
    ResetKnob resetKnob;
    KovaModulatableKnob pitchShiftKnob;

    void setUpCtrlKnob (KovaModulatableKnob& knob, const juce::String& caption, const juce::String& tooltip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HexaSeq_CtrlPanel)
};
