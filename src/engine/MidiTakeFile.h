#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns a recorded take into the drag-out's standard MIDI file: one track named "MidiRec",
    960 ticks per quarter note. Message thread (the editor's drag-out); no audio-thread use.
*/
struct MidiTakeFile
{
    static constexpr int ticksPerQuarterNote = 960;

    /** The take with its track name, as a one-track juce::MidiFile. */
    static juce::MidiFile toMidiFile (const juce::MidiMessageSequence& take);

    /** Replaces file with the take; false when it cannot be replaced, opened or written. */
    static bool write (const juce::MidiMessageSequence& take, const juce::File& file);
};
