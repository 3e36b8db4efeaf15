#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"
#include "gui/sequencers/HexaSeq_HexaPanel.h"
#include "gui/sequencers/HexaSeq_MSlider.h"
#include "gui/sequencers/HexaSeq_NumbBox.h"

/** The Hexa sequencer's editor: the hexagon display on the right; on the left the three weight
    groups (Step Action, Center Step Action, Step Octave) over the three probability boxes, with
    two divider lines between the areas. [message thread] */
class KovaQuilt2_HexaPanel : public KovaStrata2_GuiBase
{
public:
    /** The engine-position Value goes on to the hexagon display. */
    explicit KovaQuilt2_HexaPanel (juce::Value& enginePosition);

    /** Binds the probabilities, then "hexa_pitch" 1..7, then the three weight groups. Once. */
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    /** The owner writes schemeIndex first; the children follow with the same index. */
    void applyColourScheme() override;

    const juce::Path& getDividers() const noexcept { return dividers; }

private:
    juce::Path dividers;

public:
    HexaSeq_MSlider stepAction { 5, 0 };
    HexaSeq_MSlider centerStepAction { 7, 1 };
    HexaSeq_MSlider stepOctave { 5, 2 };
    /** Public: the main panel names the pitches again through it after a scale change. */
    HexaSeq_HexaPanel hexagon;
    HexaSeq_NumbBox trigProbBox { "Trigger Prob", "Set the trigger probability value, 0~100%" };
    HexaSeq_NumbBox slurProbBox { "Slur/Tie Prob", "Set the slur/tie probability value, 0~100%" };
    HexaSeq_NumbBox accProbBox { "Accent Prob", "Set the accent probability value, 0~100%" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_HexaPanel)
};
