/*
 * Completes the position a host gives for each block and can bridge blocks that come without one.
 * A given position is filled in by complete; a missing one is rebuilt from the last result by
 * advancedBy, with wrappedIntoLoop handling the quarter notes. The last result and block length
 * persist between calls, so positionForBlock must be called once per block, in order.
 */
#include "engine/HostTransport.h"

void HostTransport::prepare (double newSampleRate, bool carryRollingPosition) noexcept
{
    sampleRate = newSampleRate;
    carriesPositionForward = carryRollingPosition;
    reset();
}

void HostTransport::reset() noexcept
{
    last = juce::nullopt;
    lastBlockLength = 0;
}

juce::Optional<HostTransport::Position> HostTransport::positionForBlock (const juce::Optional<Position>& hostPosition,
                                                                          int numSamples) noexcept
{
    juce::Optional<Position> result;

    if (hostPosition.hasValue())
    {
        result = hostPosition;
        complete (*result);
    }
    else if (carriesPositionForward && last.hasValue() && last->getIsPlaying())
        result = advancedBy (*last, lastBlockLength, sampleRate);

    // Only a transport that carries positions forward reads the last one again.
    if (carriesPositionForward)
        last = result;

    // Stored after its use above: the advance needs the length of the previous block, which is the
    // distance from that block's start to this one's.
    lastBlockLength = numSamples;
    return result;
}

void HostTransport::complete (Position& position) const noexcept
{
    if (position.getPpqPosition().hasValue())
        return;

    const auto bpm = position.getBpm();
    const auto samples = position.getTimeInSamples();

    // 44100 samples at 44100 Hz and 120 bpm give 2 quarter notes.
    if (bpm.hasValue() && *bpm > 0.0 && samples.hasValue())
        position.setPpqPosition ((double) *samples / sampleRate * *bpm / 60.0);
}

HostTransport::Position HostTransport::advancedBy (Position position, int numSamples, double rate) noexcept
{
    if (numSamples == 0)
        return position;

    if (const auto samples = position.getTimeInSamples())
        position.setTimeInSamples (*samples + numSamples);

    if (const auto seconds = position.getTimeInSeconds())
        position.setTimeInSeconds (*seconds + numSamples / rate);

    const auto bpm = position.getBpm();

    if (const auto ppq = position.getPpqPosition(); ppq.hasValue() && bpm.hasValue())
        position.setPpqPosition (wrappedIntoLoop (position, *ppq, *ppq + numSamples / rate * *bpm / 60.0));

    return position;
}

double HostTransport::wrappedIntoLoop (const Position& position, double from, double to) noexcept
{
    // A looping host jumps back to the loop start when its song position reaches the loop end.
    const auto loop = position.getLoopPoints();

    if (! position.getIsLooping() || ! loop.hasValue())
        return to;

    const auto length = loop->ppqEnd - loop->ppqStart;

    // A position already beyond the loop end plays on without a jump.
    if (length <= 0.0 || from > loop->ppqEnd || to < loop->ppqEnd)
        return to;

    // The remainder keeps the overshoot: in a loop from 4 to 8, 8.3 becomes 4.3.
    return loop->ppqStart + std::fmod (to - loop->ppqStart, length);
}
