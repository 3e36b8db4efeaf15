#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/sequencers/step16/Step16Seq_Pitchx16Panel.h"
#include "gui/sequencers/step16/Step16Seq_RndPanel.h"
#include "gui/sequencers/step16/Step16Seq_StepAct16Panel.h"
#include "gui/sequencers/steps/Buttonx16Panel.h"
#include "gui/sequencers/steps/NumbBox16Panel.h"
#include "gui/sequencers/steps/StepProb16Panel.h"

/** The Step16 sequencer's editor: per step a pitch bar, octave, velocity and gate boxes, a step
    action, a probability and a lock, with a randomise and shift strip at the left and the step
    LEDs on top. Built and bound, but not shown in this edition. [message thread] */
class KovaQuilt2_Step16Panel : public KovaStrata2_GuiBase,
                               public StepLockOwner
{
public:
    explicit KovaQuilt2_Step16Panel (juce::Value& enginePosition);

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Rotates pitch (with slots), octave, velocity, gate, lock and probability by one step; the
        step actions stay where they are. */
    void shiftSteps (int direction);

    /** Asked for by the "R" buttons; there is nothing to randomise or reset yet. */
    void randomiseSteps();
    void initialiseSteps();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    static constexpr int ownerKind = 3;

    stepgrid::Columns columns;
    juce::Rectangle<int> rndArea, ledArea, pitchArea, probArea, lockArea;

    Step16Seq_Pitchx16Panel pitchRow;
    NumbBox16Panel octRow { "Oct", "Set the step octave value in +/- 2 octave range" };
    NumbBox16Panel veloRow { "Velo", "Set the step velocity value" };
    NumbBox16Panel gateRow { "Gate", "Set the step gate factor 0~100%" };
    Step16Seq_StepAct16Panel stepActRow;
    Buttonx16Panel lockRow { ownerKind, "Lock", "If lock is active, this step will ignore randomize action" };
    Step16Seq_StepLedPanel stepLed;
    Step16Seq_RndPanel rndPanel;
    StepProb16Panel probRow;

private:
    void layoutRows();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_Step16Panel)
};
