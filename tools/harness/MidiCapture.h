#pragma once

#include "harness/HostHarness.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns what the harness captured into a standard MIDI file and into readable lines. */
namespace MidiCapture
{
    /** One track at 960 ticks per quarter note; sample positions converted at a fixed tempo. */
    juce::MidiFile toMidiFile (const std::vector<CapturedEvent>& events, double sampleRate, double bpm);

    /** One line per event: absolute sample, quarter-note position, channel and message. */
    juce::String toText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm);

    /** Only the note-ons and note-offs of the capture. */
    std::vector<CapturedEvent> notesOnly (const std::vector<CapturedEvent>& events);
}
