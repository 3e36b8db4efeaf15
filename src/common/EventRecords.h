#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** One incoming key-map note. Made by the MIDI input routing on the audio thread,
    read by the main engine and the effect rack within the same block. */
struct MidiMapEvent
{
    enum Type : int32_t
    {
        transposeKey = 0,
        snapshotKey = 1,
        triggerKey = 2
    };

    int32_t type = transposeKey;
    int32_t sampleOffset = 0; /**< 0..n-1 within the block */
    int32_t isOn = 1;         /**< 1 key down, 0 key up (only trigger events carry 0) */
    int32_t note = 0;         /**< 0..127 */
};

/** A note added by an effect (harmony voice, echo). Audio thread only. */
struct FxNote
{
    int sourceId = -1;     /**< id of the NoteEvent it derives from, or an echo id of its own */
    int sampleOffset = 0;
    float velocity = 0.0f; /**< 0..1 */
    int note = -1;         /**< -1 = removed */
};

/** A note-off due in this block for the sequencer note with id sourceId.
    Made by the note output, passed to the rack; audio thread only. */
struct NoteOffEvent
{
    int note = -1;
    int sampleOffset = 0;
    int sourceId = -1;
};

/** A note-off due in this block for the echo notes with id sourceId.
    Made by the note echo, read by the rack; audio thread only. */
struct EchoNoteOff
{
    int sampleOffset = 0;
    int sourceId = -1;
};

/** One display value (0..1) per modulation unit.
    Written by the modulation handler on the audio thread (exchange), read by the GUI's timers. */
struct ModDisplayValues
{
    static constexpr int numUnits = 4;

    std::array<std::atomic<float>, numUnits> values { { { 0.0f }, { 0.0f }, { 0.0f }, { 0.0f } } };

    /** Whether a display shows the values; while none does, the handler publishes nothing and
        makes no unit for them. Set by the message thread, read by the audio thread. */
    std::atomic<bool> shown { false };

    static_assert (std::atomic<float>::is_always_lock_free);
};
