#pragma once

#include "gui/sequencers/euclid/EuclidSeq_RhythmDispPanel.h"
#include "gui/sequencers/euclid/EuclidSeq_TrkCtrlPanel.h"

/** The Euclid sequencer's editor: four track strips stacked on the left, the rhythm display on
    the right. Built and bound, but not shown in this edition. [message thread] */
class KovaQuilt2_EuclidPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr int numTracks = EuclidSeq_RhythmDispPanel::numTracks;

    KovaQuilt2_EuclidPanel (EuclidParams* source, juce::Value& enginePosition);

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    /** kind 0 the Velo knobs, 1 the Gate knobs, of every track: enabled when value is 1. */
    void setGlobalStepKnobsEnabled (int kind, int value);

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourScheme() override;

    EuclidSeq_RhythmDispPanel& getDisplay() noexcept { return display; }
    EuclidSeq_TrkCtrlPanel& getTrack (int t) noexcept { return tracks[(size_t) t]; }

private:
    EuclidSeq_RhythmDispPanel display;
    std::array<EuclidSeq_TrkCtrlPanel, numTracks> tracks { EuclidSeq_TrkCtrlPanel (0), EuclidSeq_TrkCtrlPanel (1),
                                                           EuclidSeq_TrkCtrlPanel (2), EuclidSeq_TrkCtrlPanel (3) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_EuclidPanel)
};
