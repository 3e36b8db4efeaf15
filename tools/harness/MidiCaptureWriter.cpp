/*
 * Streams a capture into a one-track MIDI file without holding its events. The constructor writes
 * the header and tempo, write() appends blocks of messages, and finish() must come last, since it
 * goes back to fill in the track length. All events pass through writeMessage, which stores times
 * as differences from lastTick and so ties each event to those before it.
 */
#include "harness/MidiCaptureWriter.h"

#include "harness/MidiCapture.h"

namespace
{
    // Fills from the last byte backwards, lowest bits first: 960 in two bytes becomes 03 C0.
    void putBigEndian (juce::uint8* dest, juce::uint32 value, int numBytes)
    {
        for (int i = numBytes; --i >= 0;)
        {
            dest[i] = (juce::uint8) (value & 0xff);
            value >>= 8;
        }
    }
}

MidiCaptureWriter::MidiCaptureWriter (juce::OutputStream& stream, double rate, double tempo)
    : out (stream), sampleRate (rate), bpm (tempo)
{
    jassert (bpm >= slowestBpm && bpm <= 60000000.0);

    // "MThd", 6 bytes: type 1, one track, ticks per quarter note; then "MTrk" and its length,
    // completed by finish().
    juce::uint8 header[22] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 0, 'M', 'T', 'r', 'k' };
    putBigEndian (header + 12, (juce::uint32) MidiCapture::ticksPerQuarterNote, 2);
    writeBytes (header, sizeof (header));
    // Taken from the stream's own position, so the header need not start at 0; if it does, this is
    // 22 - 4 = 18.
    lengthPosition = out.getPosition() - 4;

    const auto tempoEvent = juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / bpm));
    writeMessage (0, tempoEvent.getRawData(), tempoEvent.getRawDataSize());
}

void MidiCaptureWriter::write (const std::vector<CapturedEvent>& events)
{
    for (const auto& event : events)
    {
        const auto& message = event.message;

        if (message.isMetaEvent())
            continue;

        track (message);
        writeMessage (std::llround (MidiCapture::tickOf (event.sample, sampleRate, bpm)),
                      message.getRawData(), message.getRawDataSize());
    }
}

void MidiCaptureWriter::track (const juce::MidiMessage& message)
{
    // System messages have channel 0, which would wrap the index below.
    if (message.getChannel() < 1)
        return;

    auto& keys = sounding[(size_t) message.getChannel() - 1];

    // One bit per key: a key struck twice needs only one note-off to clear it, and finish() ends
    // it once.
    if (message.isNoteOn())
        keys.set ((size_t) message.getNoteNumber());
    else if (message.isNoteOff())
        keys.reset ((size_t) message.getNoteNumber());
    else if (message.isAllNotesOff() || message.isAllSoundOff())
        keys.reset();
}

int MidiCaptureWriter::finish()
{
    int ended = 0;

    for (int channel = 1; channel <= 16; ++channel)
    {
        for (int key = 0; key < 128; ++key)
        {
            if (sounding[(size_t) channel - 1][(size_t) key])
            {
                const auto noteOff = juce::MidiMessage::noteOff (channel, key);
                writeMessage (lastTick, noteOff.getRawData(), noteOff.getRawDataSize());
                ++ended;
            }
        }

        sounding[(size_t) channel - 1].reset();
    }

    const auto endOfTrack = juce::MidiMessage::endOfTrack();
    writeMessage (lastTick, endOfTrack.getRawData(), endOfTrack.getRawDataSize());

    const auto end = out.getPosition();
    juce::uint8 length[4];
    // Counts what follows the length field. With no messages captured that is 7 bytes of tempo and
    // 4 of end of track: 33 - 18 - 4 = 11.
    putBigEndian (length, (juce::uint32) (end - lengthPosition - 4), 4);

    ok = ok && out.setPosition (lengthPosition);
    writeBytes (length, sizeof (length));
    ok = ok && out.setPosition (end);
    out.flush();
    return ended;
}

void MidiCaptureWriter::writeMessage (juce::int64 tick, const juce::uint8* data, int size)
{
    // As juce::MidiFile writes a track: a tick never goes back, a message that repeats the last
    // channel status leaves it out ("running status"), and a sysex carries its length.
    writeVariableLength ((juce::uint32) juce::jmax ((juce::int64) 0, tick - lastTick));
    lastTick = juce::jmax (lastTick, tick);

    const auto status = data[0];

    // After 90 3C 64, the message 90 40 64 is written as 40 64. Statuses from F0 up are always
    // written out.
    if (status == lastStatus && (status & 0xf0) != 0xf0 && size > 1 && anyEvent)
    {
        ++data;
        --size;
    }
    else if (status == 0xf0)
    {
        // The length counts what follows F0, the closing F7 included: F0 7E F7 becomes F0 02 7E
        // F7.
        writeBytes (data, 1);
        ++data;
        --size;
        writeVariableLength ((juce::uint32) size);
    }

    writeBytes (data, (size_t) size);
    lastStatus = status;
    anyEvent = true;
}

void MidiCaptureWriter::writeVariableLength (juce::uint32 value)
{
    // 32 bits in groups of 7 need at most five bytes.
    juce::uint8 bytes[5];
    int count = 0;

    do
    {
        bytes[count++] = (juce::uint8) (value & 0x7f);
        value >>= 7;
    } while (value != 0);

    for (int i = count; --i >= 0;)
    {
        // Groups were stored lowest first and go out highest first, with the top bit set on all
        // but the last: 960 becomes 87 40.
        const auto byte = (juce::uint8) (bytes[i] | (i > 0 ? 0x80 : 0));
        writeBytes (&byte, 1);
    }
}

void MidiCaptureWriter::writeBytes (const void* data, size_t size)
{
    // The write stands first so that it is tried even after a failure, while ok stays false.
    ok = out.write (data, size) && ok;
}
