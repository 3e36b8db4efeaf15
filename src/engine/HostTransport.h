#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns what the host's play head says at the start of a block into a complete position.

    Hosts that give a full position every block (VST, VST3, JUCE's own hosting) pass through
    unchanged, and a block without a position counts as stopped. LV2 hosts send a position only
    when the transport changes, and without a quarter-note position: when carrying forward is on
    (for LV2 only) and a block has no position while the transport was rolling, the last one is
    carried forward by the last block's length at the last tempo. Where a position has a tempo
    and a sample time but no quarter-note position, the quarter notes are derived from them.
    [audio thread] */
class HostTransport
{
public:
    using Position = juce::AudioPlayHead::PositionInfo;

    /** carryRollingPosition: whether a block without a position continues a rolling transport
        (for hosts that send positions only on change) rather than meaning stopped. */
    void prepare (double newSampleRate, bool carryRollingPosition) noexcept;
    void reset() noexcept;

    /** The position of a block of numSamples samples whose host position is hostPosition. */
    juce::Optional<Position> positionForBlock (const juce::Optional<Position>& hostPosition, int numSamples) noexcept;

    /** A position moved on by a number of samples at its own tempo, jumping back to the loop
        start where a looping position passes the loop end (for blocks cut into slices). */
    static Position advancedBy (Position position, int numSamples, double sampleRate) noexcept;

private:
    static double wrappedIntoLoop (const Position& position, double from, double to) noexcept;
    /** Derives the quarter-note position from the tempo and sample time where the host gave none. */
    void complete (Position& position) const noexcept;

    double sampleRate = 44100.0;
    bool carriesPositionForward = false;
    juce::Optional<Position> last;
    int lastBlockLength = 0;
};
