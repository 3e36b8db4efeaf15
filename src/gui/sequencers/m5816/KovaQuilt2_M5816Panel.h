#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/sequencers/m5816/M5816Seq_Pitchx16Panel.h"
#include "gui/sequencers/m5816/M5816Seq_RndPanel.h"
#include "gui/sequencers/m5816/M5816Seq_StepActUnit.h"
#include "gui/sequencers/steps/Buttonx16Panel.h"
#include "gui/sequencers/steps/NumbBox16Panel.h"
#include "gui/sequencers/steps/StepProb16Panel.h"

/** The M5816 sequencer's editor: per step a pitch knob, octave, velocity and gate boxes, a step
    action (count, sub-steps, joins), slide, skip and on/off toggles, a probability and a lock,
    with a randomise and shift strip at the left and the step LEDs on top. Built and bound, but
    not shown in this edition. [message thread] */
class KovaQuilt2_M5816Panel : public KovaStrata2_GuiBase,
                              public StepLockOwner
{
public:
    explicit KovaQuilt2_M5816Panel (juce::Value& enginePosition);

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Rotates every row by one step, 0 left and any other value right, the step actions and the
        pitch knobs' modulation included, so that a step's values stay together. */
    void shiftSteps (int direction);

    /** Under the panel lock, as the "Lock" row does from its clicks. */
    void storeStepLockFlag (int step, bool locked) { storeStepLock (step, locked); }

    /** Asked for by the "R" buttons; there is nothing to randomise or reset yet. */
    void randomiseSteps();
    void initialiseSteps();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    static constexpr int ownerKind = 2;

    stepgrid::Columns columns;
    juce::Rectangle<int> rndArea, ledArea, pitchArea, slideArea, skipArea, onOffArea, probArea, lockArea;

    M5816Seq_Pitchx16Panel pitchRow;
    NumbBox16Panel octRow { "Oct", "Set the step octave value in +/- 2 octave range" };
    Buttonx16Panel skipRow { ownerKind, "Skip", "Set the step skip on/off" };
    NumbBox16Panel veloRow { "Velo", "Set the step velocity value" };
    NumbBox16Panel gateRow { "Gate", "Set the step gate factor 0~100%" };
    M5816Seq_StepAct16Panel stepActRow;
    Buttonx16Panel slideRow { ownerKind, "Slide", "Set the step slur/tie on/off" };
    Buttonx16Panel onOffRow { ownerKind, "OnOff", "Set the step on/off" };
    Buttonx16Panel lockRow { ownerKind, "Lock", "If lock is active, this step will ignore randomize action" };
    M5816Seq_StepLedPanel stepLed;
    M5816Seq_RndPanel rndPanel;
    StepProb16Panel probRow;

private:
    void layoutChildren() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_M5816Panel)
};
