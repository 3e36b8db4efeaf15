#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/sequencers/acid/AcidSeq_ButtonModx16Panel.h"
#include "gui/sequencers/acid/AcidSeq_PitchOctx16Panel.h"
#include "gui/sequencers/acid/AcidSeq_RndPanel.h"
#include "gui/sequencers/steps/Buttonx16Panel.h"
#include "gui/sequencers/steps/StepProb16Panel.h"

/** The Acid sequencer's editor: sixteen step columns (pitch with note name and octave, accent,
    slide, on/off, probability, modulation pairs and lock), a randomise and shift strip at the left
    and the step LEDs on top. Built and bound, but not shown in this edition. [message thread] */
class KovaQuilt2_AcidPanel : public KovaStrata2_GuiBase,
                             public StepLockOwner
{
public:
    explicit KovaQuilt2_AcidPanel (juce::Value& enginePosition);

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** Rotates pitch-octave, accent, slide, on/off, lock and probability rows by one step; the
        modulation pairs stay. */
    void shiftSteps (int direction);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    static constexpr int ownerKind = 0;

    juce::Rectangle<int> leftStrip;
    stepgrid::Columns columns;
    juce::Rectangle<int> ledArea, pitchOctArea, accentArea, slideArea, onOffArea, modArea, lockArea, probArea;

    AcidSeq_StepLedPanel stepLed;
    AcidSeq_PitchOctx16Panel pitchOct;
    Buttonx16Panel accentRow { ownerKind, "Acc", "Set the step accent on/off" };
    Buttonx16Panel slideRow { ownerKind, "Slide", "Set the step slide on/off" };
    Buttonx16Panel onOffRow { ownerKind, "OnOff", "Set the step trigger on/off" };
    AcidSeq_ButtonModx16Panel modRow;
    Buttonx16Panel lockRow { ownerKind, "Lock", "If lock, this step will ignore randomize action" };
    AcidSeq_RndPanel rndPanel;
    StepProb16Panel probRow;

private:
    void layoutAreas();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_AcidPanel)
};
