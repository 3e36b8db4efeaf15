#pragma once

#include "harness/HostHarness.h"

#include <array>
#include <bitset>

/** Writes what the harness captures as a standard MIDI file while it is being captured: one track
    at 960 ticks per quarter note with the tempo at tick 0 and every message at the tick of its
    sample, meta events (the empty-block markers) left out. The bytes are those juce::MidiFile
    writes for the same messages, but nothing is held beyond the notes still sounding, so a capture
    of any length costs the memory of one block.

    The header and the track's length go out first and finish() completes the length, so the
    stream must be able to move back (a file or a memory stream).
*/
class MidiCaptureWriter
{
public:
    /** The file's tempo field holds microseconds per quarter note in 24 bits: no slower than this. */
    static constexpr double slowestBpm = 60000000.0 / 0xffffff;

    /** Writes the header and the tempo; bpm must lie between slowestBpm and 60,000,000. */
    MidiCaptureWriter (juce::OutputStream& out, double sampleRate, double bpm);

    /** Appends the messages of a capture, in the order of their samples. */
    void write (const std::vector<CapturedEvent>& events);

    /** Ends every note still sounding at the last tick written, ends the track and completes its
        length. Returns the number of notes it had to end. */
    int finish();

    /** False once any write to the stream has failed. */
    bool writtenOk() const noexcept { return ok; }

private:
    void writeMessage (juce::int64 tick, const juce::uint8* data, int size);
    void writeVariableLength (juce::uint32 value);
    void writeBytes (const void* data, size_t size);
    void track (const juce::MidiMessage& message);

    juce::OutputStream& out;
    const double sampleRate, bpm;
    juce::int64 lengthPosition = 0;
    juce::int64 lastTick = 0;
    juce::uint8 lastStatus = 0;
    bool anyEvent = false;
    bool ok = true;
    std::array<std::bitset<128>, 16> sounding;
};
