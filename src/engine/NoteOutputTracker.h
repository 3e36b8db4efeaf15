#pragma once

#include <array>
#include <limits>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "common/EventRecords.h"
#include "common/NoteEvent.h"

/** Writes the sequencer's notes into the block's MIDI output and keeps every sounding note
    until its note-off falls due, across blocks.

    The output is monophonic with a small gap before each new note; slurred (tied) notes run
    into the next note of the same key, are stretched over a following rest and, while the
    sequence runs, reach the next sounding note; every note lasts at least minNoteSamples. Each sounding note remembers the channel it started on,
    and its note-off goes there.

    Audio thread only. Storage is fixed-capacity: nothing here allocates.
*/
class NoteOutputTracker
{
public:
    static constexpr int capacity = 64;     // sounding notes at once; a note-on beyond it is dropped
    static constexpr int maxEventId = 4097; // ids run 1..4097, then 0, 1, ...
    static constexpr int gapSamples = 8;    // a cut note ends 9 samples before the next note-on
    static constexpr int endMargin = 5;     // a note's off comes 5 samples before its gate ends
    static constexpr int maxStretchedRemaining = std::numeric_limits<int>::max() / 2; // a rest-stretched slur stops growing here

    /** One sounding note. */
    struct PendingNoteOff
    {
        int note = 0;
        float velocity = 0.0f;
        int remaining = 0; // samples from the start of the current block until the note-off
        bool tie = false;
        int channel = 1;   // 1..16, the channel its note-on used
        int id = 0;
        bool sent = false; // its note-off was already written this block (ahead of a note-on)
    };

    /** The output channel 1..16 for this block's note-ons (values outside are clamped at output). */
    void setMidiChannel (int channel) noexcept { midiChannel = channel; }
    int getMidiChannel() const noexcept { return midiChannel; }

    /** Gives every entry of the block's list (rests included) the next id. */
    void assignIds (std::vector<NoteEvent>& events) noexcept;
    int getLastEventId() const noexcept { return lastEventId; }

    /** Writes the note-ons of the block's (rack-edited) list and records them as pending.
        triggerOn / triggerMode / running: the MIDI trigger settings and the main engine's
        trigger-running flag, which decide whether a rest stretches a held tied note. */
    void emitNotes (juce::MidiBuffer& midiOut,
                    const std::vector<NoteEvent>& events,
                    bool triggerOn,
                    int triggerMode,
                    bool running,
                    double samplesPerTick,
                    int numSamples) noexcept;

    /** Counts the pending notes down by one block and appends the due ones to noteOffs. */
    void collectDueNoteOffs (std::vector<NoteOffEvent>& noteOffs, int numSamples) noexcept;

    /** Writes the note-offs collected by the last collectDueNoteOffs, each on the channel
        its note started on (those already written ahead of a note-on are skipped). */
    void writeDueNoteOffs (juce::MidiBuffer& midiOut) const noexcept;

    /** 128 note-offs at sample 0 on the current channel, on every channel that still has a
        pending note, and on every channel c whose bit c - 1 is set in moreChannels (the effect
        rack's added notes). The pending list is left as it is. */
    void allNotesOff (juce::MidiBuffer& midiOut, juce::uint16 moreChannels = 0) const noexcept;

    /** Forgets every pending note and restarts the ids (the stop path, after allNotesOff). */
    void reset() noexcept;

    int getNumPending() const noexcept { return numPending; }
    const PendingNoteOff& getPending (int i) const noexcept { return pending[(size_t) i]; }
    int getMinNoteSamples() const noexcept { return minNoteSamples; }

    /** Bytes a MidiBuffer needs for the most this tracker writes in one block when the main
        engine hands it at most maxNoteEvents notes; for MidiBuffer::ensureSize in prepare. */
    static size_t maxMidiBytesPerBlock (int maxNoteEvents) noexcept;


private:
    struct DueNoteOff
    {
        int note = 0;
        int sampleOffset = 0;
        int channel = 1;
        bool sent = false;
    };

    void handleRest (bool stretchTies, double samplesPerTick, int numSamples) noexcept;
    void holdSlurIntoNote (int offset, int length) noexcept;
    void resolveOverlaps (int& note, int length, int offset, bool tie) noexcept;
    void writeNoteOffsDueAt (juce::MidiBuffer& midiOut, int offset, int numSamples) noexcept;
    void addPending (const PendingNoteOff& entry) noexcept;


    int midiChannel = 1;
    int lastEventId = 0;
    int minNoteSamples = 0;

    std::array<PendingNoteOff, capacity> pending {};
    int numPending = 0;

    std::array<DueNoteOff, capacity> due {};
    int numDue = 0;
};
