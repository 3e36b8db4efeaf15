#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The clock of the controller effects: at most one tick per block, one interval (11 ms) apart.
    The countdown moves only in blocks where the effect runs. Audio thread; plain data. */
class ControllerTicker
{
public:
    static constexpr int intervalBeforePrepare = 1100;

    /** interval := truncate (sampleRate x 0.011), at least one sample. */
    void prepare (double sampleRate) noexcept;

    /** The next block ticks at once. */
    void reset() noexcept
    {
        countdown = 0;
        counted = false;
    }

    /** Counts block blockNumber of n samples once (a later pass of the same block counts nothing);
        returns the sample of this block's tick, or -1 when it has none. */
    int advance (int n, juce::uint32 blockNumber) noexcept;

    int getInterval() const noexcept { return interval; }

private:
    int interval = intervalBeforePrepare;
    int countdown = 0;
    juce::uint32 lastBlock = 0;
    bool counted = false;
};

/** The MIDI bytes the controller effects send. Audio thread; nothing allocates once midiOut is sized. */
namespace ControllerMessages
{
    /** The nearest whole number to v x 127, halves away from zero, limited to 0..127 (NaN: 0). */
    int sevenBit (float v) noexcept;

    void addControlChange (juce::MidiBuffer& midiOut, int channel, int controller, float value, int sample) noexcept;
    void addChannelPressure (juce::MidiBuffer& midiOut, int channel, float value, int sample) noexcept;

    /** bend -1..1 to 0..16383 around 8192, least significant seven bits first. */
    void addPitchBend (juce::MidiBuffer& midiOut, int channel, float bend, int sample) noexcept;
} // namespace ControllerMessages
