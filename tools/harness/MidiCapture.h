#pragma once

#include "harness/HostHarness.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns what the harness captured into a standard MIDI file, into readable lines and into a
    count of what was played. */
namespace MidiCapture
{
    static constexpr int ticksPerQuarterNote = 960;

    /** Where a sample position falls in a file at a fixed tempo, in (fractional) ticks. */
    double tickOf (juce::int64 sample, double sampleRate, double bpm) noexcept;

    /** One track at 960 ticks per quarter note; sample positions converted at a fixed tempo. To
        write a long capture as it is made, use MidiCaptureWriter. */
    juce::MidiFile toMidiFile (const std::vector<CapturedEvent>& events, double sampleRate, double bpm);

    /** Writes one line per event: absolute sample, quarter-note position, channel and message. The
        empty-block markers get lines only when withMarkers is true. */
    void writeText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm, bool withMarkers,
                    juce::OutputStream& out);

    /** The lines of writeText as one text. */
    juce::String toText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm, bool withMarkers);

    /** Only the note-ons and note-offs of the capture. */
    std::vector<CapturedEvent> notesOnly (const std::vector<CapturedEvent>& events);

    /** The text event the plug-in writes into a block in which it played nothing, so that a host
        that drops empty MIDI buffers still sees the plug-in's output. */
    bool isEmptyBlockMarker (const juce::MidiMessage& message);

    /** What a capture holds, counted as a musician reads it. */
    struct Summary
    {
        int notes = 0;
        int lowestNote = -1, highestNote = -1;
        int noteOffs = 0;
        int noteOffsAtStop = 0; /**< the sweep that ends every key when the transport stops */
        int controllers = 0;
        int markers = 0;
        int others = 0;
    };

    /** Counts the events; note-offs from stopSample on belong to the stop. */
    Summary summarise (const std::vector<CapturedEvent>& events, juce::int64 stopSample);

    /** Adds the events to a count, for a capture that arrives block by block. */
    void addToSummary (Summary& summary, const std::vector<CapturedEvent>& events, juce::int64 stopSample);

    /** e.g. "64 notes (C3 to G4), 64 note-offs + 128 at stop, 625 empty-block markers". */
    juce::String describe (const Summary& summary);
}
