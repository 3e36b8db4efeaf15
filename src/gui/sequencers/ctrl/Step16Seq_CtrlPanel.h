#pragma once

#include "gui/sequencers/ctrl/SeqCtrlStripBase.h"

/** The control strip of the Step16 and Euclid sequencers: two rows of knobs, the velocity and gate
    global/step switches and the reset knob. The Euclid strip's switches read "Global" and
    "Track". [message thread] */
class GlobalStepCtrlStrip : public SeqCtrlStripBase
{
public:
    void resized() override;

    GlobalStepButton& getGlobalStepButton (int which) noexcept { return which == 0 ? veloGlobalStep : gateGlobalStep; }

protected:
    struct Metrics
    {
        float inset, top, gap, knob, switches;
        bool narrowPitchShift;
    };

    GlobalStepCtrlStrip (const Metrics&, const juce::String& secondSwitchText);

private:
    void attachSelectors (juce::AudioProcessorValueTreeState&) override;

    const Metrics metrics;
    GlobalStepButton veloGlobalStep, gateGlobalStep;
};

class Step16Seq_CtrlPanel : public GlobalStepCtrlStrip
{
public:
    Step16Seq_CtrlPanel();
};

class EuclidSeq_CtrlPanel : public GlobalStepCtrlStrip
{
public:
    EuclidSeq_CtrlPanel();
};
