#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/KovaQuilt2_RecorderPanel.h"
#include "gui/kit/KovaStrata2_GuiBase.h"

class MidiRecData;

/** The effect rack window under the sequencer area. It keeps the processor's "midifx" tree and
    holds the MIDI recorder in a framed area at its right end; the rack content comes with the
    rack, so the rest of the window is an empty area in palette word 1. [message thread] */
class KovaMidiFX_MainPanel : public KovaStrata2_GuiBase
{
public:
    KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree,
                          MidiRecData& recorderData);

    /** The "midifx_lock" property as an integer: above 0 keeps the rack through an initialise. */
    int getRackLock() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    KovaQuilt2_RecorderPanel& getRecorderPanel() noexcept { return recorderPanel; }

    /** The recorder's frame, in the window's coordinates, as the last layout placed it. */
    juce::Rectangle<float> getRecorderFrame() const noexcept { return recorderFrame; }

private:
    juce::Rectangle<float> recorderFrame;
    juce::Path recorderFramePath;
    KovaQuilt2_RecorderPanel recorderPanel;
    juce::ValueTree midiFxTreeRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_MainPanel)
};
