#include "play/Player.h"

#include "engine/KovaQuilt2_MainEngine.h"
#include "harness/MidiCaptureWriter.h"

#include <limits>

namespace
{
    /** A bar line this close above a whole sample counts as on it: the host's position and the
        plug-in's clock each round, and stopping one sample early loses nothing. */
    constexpr double barLineTolerance = 0.001;

    /** How many more samples the transport may roll from position ppq before the plug-in's clock
        reaches endPpq. The clock reads each sample one increment ahead of the block's position,
        so a step due at (fractional) sample s of a block sounds at sample ceil (s) - 1; the
        transport stops before that sample. Reckoned from the position the host reports rather
        than from the samples played, so that the host's rounding over a long run is counted
        as the plug-in counts it. */
    juce::int64 samplesBeforeClockReaches (double endPpq, double ppq, double samplesPerQuarter)
    {
        const auto due = (endPpq - ppq) * samplesPerQuarter;
        return (juce::int64) std::ceil (due - barLineTolerance) - 1;
    }

    /** The stopped samples a host plays after the stop: a few blocks, as a host does, and at least
        as many as the plug-in waits before it ends every key. */
    juce::int64 stoppedLength (int blockSize)
    {
        const auto sweep = (juce::int64) KovaQuilt2_MainEngine::stopCountdownSamples + 1;
        const auto blocks = juce::jmax ((juce::int64) 4, (sweep + blockSize - 1) / blockSize);
        return blocks * blockSize;
    }
}

Player::Player (const PlayOptions& playOptions)
    : options (playOptions)
{
}

Player::Result Player::play (juce::OutputStream& midiOut, juce::OutputStream& textOut, const Progress& progress,
                             const ShouldStop& shouldStop)
{
    HostHarness host (options.sampleRate, options.blockSize);
    host.transport.bpm = options.bpm;
    host.transport.playing = true;

    MidiCaptureWriter midi (midiOut, options.sampleRate, options.bpm);
    Result result;

    const auto endPpq = options.bars * 4.0;
    const auto samplesPerQuarter = options.sampleRate * 60.0 / options.bpm;
    const auto tail = stoppedLength (options.blockSize);
    const auto total = (double) (juce::jmax ((juce::int64) 0, samplesBeforeClockReaches (endPpq, 0.0, samplesPerQuarter)) + tail);

    const auto playBlock = [&] (int numSamples, juce::int64 stopSample)
    {
        const auto events = host.processBlock (numSamples);
        host.clearCaptured();
        midi.write (events);
        MidiCapture::writeText (events, options.sampleRate, options.bpm, options.withMarkers, textOut);
        MidiCapture::addToSummary (result.summary, events, stopSample);

        if (progress != nullptr)
            progress (juce::jmin (1.0, (double) host.getTimelinePosition() / total));

        result.stopped = shouldStop != nullptr && shouldStop();
    };

    while (! result.stopped)
    {
        const auto remaining = samplesBeforeClockReaches (endPpq, host.transport.ppqPosition, samplesPerQuarter);

        if (remaining <= 0)
            break;

        playBlock ((int) juce::jmin ((juce::int64) options.blockSize, remaining), std::numeric_limits<juce::int64>::max());
    }

    if (result.stopped)
        return result;

    result.stopSample = host.getTimelinePosition();
    host.transport.playing = false;

    for (juce::int64 played = 0; played < tail && ! result.stopped; played += options.blockSize)
        playBlock (options.blockSize, result.stopSample);

    if (result.stopped)
        return result;

    result.notesEndedByFile = midi.finish();
    result.writtenOk = midi.writtenOk();
    return result;
}

juce::String Player::describe (const Result& result) const
{
    juce::String text;
    text << "played " << PlayOptions::numberText (options.bars) << (options.bars == 1.0 ? " bar" : " bars")
         << " at " << PlayOptions::numberText (options.bpm) << " BPM, " << PlayOptions::numberText (options.sampleRate) << " Hz, blocks of "
         << options.blockSize << ": " << MidiCapture::describe (result.summary);

    if (result.notesEndedByFile > 0)
        text << "; " << result.notesEndedByFile << (result.notesEndedByFile == 1 ? " note was" : " notes were")
             << " still sounding at the end, ended in notes.mid";

    return text;
}
