#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The effect rack window under the sequencer area. It keeps the processor's "midifx" tree; the
    rack content and the recorder come with the rack, so for now the window is an empty area in
    palette word 1. [message thread] */
class KovaMidiFX_MainPanel : public KovaStrata2_GuiBase
{
public:
    KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree);

    /** The "midifx_lock" property as an integer: above 0 keeps the rack through an initialise. */
    int getRackLock() const;

    void paint (juce::Graphics&) override;

private:
    juce::ValueTree midiFxTreeRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_MainPanel)
};
