#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Turns what the host's play head says at the start of a block into a complete position.

    Hosts that give a full position every block (VST, VST3, JUCE's own hosting) pass through
    unchanged. Some LV2 hosts send a position only when the transport changes, and without a
    quarter-note position: where a block has no position but the transport was rolling, the last
    one is carried forward by the last block's length at the last tempo; where a position has a
    tempo and a sample time but no quarter-note position, the quarter notes are derived from them.
    [audio thread] */
class HostTransport
{
public:
    using Position = juce::AudioPlayHead::PositionInfo;

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;

    /** The position of a block of numSamples samples whose host position is hostPosition. */
    juce::Optional<Position> positionForBlock (const juce::Optional<Position>& hostPosition, int numSamples) noexcept;

    /** A position moved on by a number of samples at its own tempo, jumping back to the loop
        start where a looping position passes the loop end (for blocks cut into pieces). */
    static Position advancedBy (Position position, int numSamples, double sampleRate) noexcept;

private:
    static double wrappedIntoLoop (const Position& position, double from, double to) noexcept;
    juce::Optional<Position> complete (Position position) const noexcept;

    double sampleRate = 44100.0;
    juce::Optional<Position> last;
    int lastBlockLength = 0;
};
