#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The MIDI byte rules every writer of note messages shares (the note output and the effect
    rack): the status nibble of channel 1..16 (clamped), a 3-byte note-off, and a note-on
    velocity byte that is 0 only for velocity <= 0 (or NaN) and otherwise at least 1.
    Audio thread; nothing allocates once the buffer is sized. */
namespace MidiNoteBytes
{
    inline int statusChannel (int channel) noexcept { return juce::jlimit (0, 15, channel - 1); }

    inline juce::uint8 velocityByte (float velocity) noexcept
    {
        if (! (velocity > 0.0f))
            return 0;

        // Nearest integer with ties to even (0.5 -> 63.5 -> 64). A quiet note never becomes a
        // note-on of velocity 0, which MIDI reads as a note-off.
        const auto rounded = std::nearbyint ((double) velocity * 127.0);
        return (juce::uint8) juce::jlimit (1, 127, (int) rounded);
    }

    inline void writeNoteOff (juce::MidiBuffer& midiOut, int channel, int note, int sample) noexcept
    {
        const juce::uint8 bytes[] = { (juce::uint8) (0x80 | statusChannel (channel)), (juce::uint8) (note & 0x7f), 0 };
        midiOut.addEvent (bytes, 3, sample);
    }

    /** Empties buffer and gives it room for exactly bytes bytes of events: MidiBuffer::ensureSize
        alone would hold half as much again. Room it had beyond that is given back.
        [message thread, or prepareToPlay] */
    inline void reserveExactly (juce::MidiBuffer& buffer, size_t bytes)
    {
        buffer.data.resize ((int) bytes);
        buffer.data.minimiseStorageOverheads();
        buffer.data.clearQuick();
    }
} // namespace MidiNoteBytes
