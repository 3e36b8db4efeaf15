#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "common/FileReplace.h"

/** Turns a recorded take into the drag-out's standard MIDI file: one track named "MidiRec",
    960 ticks per quarter note. Message thread (the editor's drag-out); no audio-thread use.
*/
struct MidiTakeFile
{
    static constexpr int ticksPerQuarterNote = 960;

    /** The take with its track name, as a one-track juce::MidiFile. */
    static juce::MidiFile toMidiFile (const juce::MidiMessageSequence& take);

    /** The take's bytes as a standard MIDI file; empty when they cannot be made. */
    static juce::MemoryBlock toBytes (const juce::MidiMessageSequence& take);

    /** Replaces file with the take in one step (see FileReplace); the errno of a failure. */
    static FileReplace::Result write (const juce::MidiMessageSequence& take, const juce::File& file,
                                      FileReplace::Link link = FileReplace::Link::replace);
};
