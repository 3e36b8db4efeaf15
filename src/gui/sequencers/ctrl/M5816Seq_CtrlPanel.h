#pragma once

#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"

/** The M5816 sequencer's control strip: the direction selector, three rows of knobs, the two
    global/step switches for velocity and gate, and the reset knob. [message thread] */
class M5816Seq_CtrlPanel : public SeqCtrlStripBase
{
public:
    M5816Seq_CtrlPanel();

    void resized() override;

    SeqDirButton& getDirectionButton() noexcept { return directionButton; }
    GlobalStepButton& getGlobalStepButton (int which) noexcept { return which == 0 ? veloGlobalStep : gateGlobalStep; }
    /** 0 "Global" or 1 "Step" of the velocity (0) or gate (1) switch. */
    int getGlobalStepIndex (int which) const noexcept { return (which == 0 ? veloGlobalStep : gateGlobalStep).getSelectedIndex(); }

private:
    void attachSelectors (juce::AudioProcessorValueTreeState&) override;

    SeqDirButton directionButton;
    GlobalStepButton veloGlobalStep, gateGlobalStep;
};
