#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/EventRecords.h"

/** The sequencer core the processor drives once per block. [audio thread] */
class KovaQuilt2_MainEngine
{
public:
    KovaQuilt2_MainEngine() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** Renders one block of at most the prepared largest block. The position is the host's
        transport at the block's first sample, or nothing when the host gives none. */
    void renderBlock (const juce::MidiBuffer& midiIn,
                      juce::MidiBuffer& midiOut,
                      const juce::Array<MidiMapEvent>& mapEvents,
                      int numSamples,
                      const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    /** Silences everything on the next playing block (after a state restore). */
    void requestAllNotesOff() noexcept { allNotesOffRequested = true; }

private:
    std::atomic<bool> allNotesOffRequested { false };
    juce::dsp::ProcessSpec spec { 1000.0, 4, 2 };
};
