#pragma once

#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "common/EventRecords.h"
#include "common/ModSourceBuffer.h"
#include "common/NoteEvent.h"

/** A read-only view of the block's key-map events, so the rack takes the processor's
    juce::Array as well as a std::vector without copying. Audio thread, one block long. */
struct MidiMapEventView
{
    MidiMapEventView() = default;
    MidiMapEventView (const juce::Array<MidiMapEvent>& events) noexcept : first (events.begin()), count ((size_t) events.size()) {}
    MidiMapEventView (const std::vector<MidiMapEvent>& events) noexcept : first (events.data()), count (events.size()) {}

    const MidiMapEvent* begin() const noexcept { return first; }
    const MidiMapEvent* end() const noexcept { return first + count; }
    size_t size() const noexcept { return count; }

private:
    const MidiMapEvent* first = nullptr;
    size_t count = 0;
};

/** What the rack hands every effect for one pass over a step's notes
    (KovaMidiFxProcBase::processNotes). Made by the rack on the audio thread for one call; an
    effect reads it during the call and keeps nothing of it.

    A block in which several steps start gets one pass per step, so one block may bring several
    passes with the same modBlock, mapEvents and numSamples.
*/
struct MidiFxContext
{
    /** This block's modulation sources: 12 channels of 0..1 (channel s - 1 for source s),
        numSamples long. */
    ModSourceView modBlock;

    /** The block's key-map events (transpose, snapshot and trigger keys), offsets within the block. */
    MidiMapEventView mapEvents;

    /** Samples per quarter note at the host tempo. */
    double samplesPerBeat = 0.0;

    /** The output MIDI channel 1..16 ("seq_midich" + 1); values outside are limited where written. */
    int channel = 1;

    /** The block length in samples; every sample offset lies in 0 .. numSamples - 1. */
    int numSamples = 0;

    /** Counts the blocks; every pass of one block carries the same number, so effects that keep
        time (the controller ticks) move it once per block. Set by the rack. */
    juce::uint32 blockNumber = 0;
};

/** What an effect edits in place: the notes of the pass and the block's MIDI output.
    Audio thread, one call; the lists and the buffer stay the rack's and the main engine's. */
struct MidiFxResult
{
    /** The block's MIDI output: effects that send MIDI of their own (controller, CC) write here. */
    juce::MidiBuffer& midiOut;

    /** The step's sequencer notes, as the effects before in the rack left them: edit in place;
        a note set to -1 is removed (a rest for the note output). */
    std::vector<NoteEvent>& noteEvents;

    /** Notes added in this pass (harmony voices), each tied to a noteEvents id; append with
        KovaMidiFxProcBase::addFxNote. */
    std::vector<FxNote>& addedNotes;

    /** Echo notes of this pass and their harmony voices; append with KovaMidiFxProcBase::addFxNote. */
    std::vector<FxNote>& echoNotes;
};
