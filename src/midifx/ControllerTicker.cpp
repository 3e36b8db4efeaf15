/*
 * Turns a stream of blocks of varying length into evenly spaced ticks by counting samples down,
 * and packs controller values into raw MIDI messages. An effect asks advance for a tick position
 * and, if it gets one, passes it on as the sample of its messages.
 */
#include "midifx/ControllerTicker.h"

#include "common/MidiNoteBytes.h"
#include "midifx/FxMath.h"

void ControllerTicker::prepare (double sampleRate) noexcept
{
    // 44100 Hz gives 485.1, cut to 485 samples; a non-finite rate reads as 0 and becomes 1.
    interval = juce::jmax (1, FxMath::truncateLimited (sampleRate * 0.011, 0, 1 << 24));
}

int ControllerTicker::advance (int n, juce::uint32 blockNumber) noexcept
{
    // counted tells a fresh start from a repeat, as lastBlock alone could match the first block's
    // number.
    if (n <= 0 || (counted && blockNumber == lastBlock))
        return -1;

    counted = true;
    lastBlock = blockNumber;

    countdown -= n;

    if (countdown > 0)
        return -1;

    // With countdown 100 and n 256, countdown is now -156 and the tick falls on sample 100. Adding
    // an interval of 485 leaves 329, which puts the next tick at 585, exactly 485 later.
    const auto sample = juce::jlimit (0, n - 1, n + countdown);

    // A block longer than the interval ticks once; the next block then ticks at once. The countdown
    // stays bounded however long the run.
    countdown = juce::jmax (countdown + interval, -interval);
    return sample;
}

//==============================================================================
namespace ControllerMessages
{
    int sevenBit (float v) noexcept
    {
        // 0.5 gives 63.5, sent as 64.
        return FxMath::nearestLimited ((double) v * 127.0, 0, 127);
    }

    static juce::uint8 status (int kind, int channel) noexcept
    {
        return (juce::uint8) (kind | MidiNoteBytes::statusChannel (channel));
    }

    void addControlChange (juce::MidiBuffer& midiOut, int channel, int controller, float value, int sample) noexcept
    {
        const juce::uint8 bytes[] = { status (0xb0, channel), (juce::uint8) (controller & 0x7f), (juce::uint8) sevenBit (value) };
        midiOut.addEvent (bytes, 3, sample);
    }

    void addChannelPressure (juce::MidiBuffer& midiOut, int channel, float value, int sample) noexcept
    {
        const juce::uint8 bytes[] = { status (0xd0, channel), (juce::uint8) sevenBit (value) };
        midiOut.addEvent (bytes, 2, sample);
    }

    void addPitchBend (juce::MidiBuffer& midiOut, int channel, float bend, int sample) noexcept
    {
        // Bend 0 gives 8192, sent as bytes 0 and 64; bend 1 reaches 16384 and is cut to 16383 to
        // fit fourteen bits.
        const auto w = juce::jlimit (0, 16383, 8192 + FxMath::truncateLimited (8192.0 * (double) bend, -16384, 16384));
        const juce::uint8 bytes[] = { status (0xe0, channel), (juce::uint8) (w & 0x7f), (juce::uint8) ((w >> 7) & 0x7f) };
        midiOut.addEvent (bytes, 3, sample);
    }
} // namespace ControllerMessages
