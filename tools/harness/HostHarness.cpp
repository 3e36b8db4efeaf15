/*
 * Plays a processor block by block without a window, acting as its play head. The caller sets the
 * public transport and queues input; processBlock delivers what is due, runs the processor,
 * records its MIDI output and then moves time on. Two clocks run side by side: timeline counts
 * every processed sample, while the transport's position moves only during playback. The run
 * methods are built on processBlock.
 */
#include "harness/HostHarness.h"

#include "core/Kovastrata2_freeAudioProcessor.h"

#include <algorithm>


// Takes ownership of the pointer the factory returns. The play head is set before prepare, so the
// processor can already ask for a position in prepareToPlay.
HostHarness::HostHarness (double rate, int preparedBlockSize, const ProcessorFactory& makeProcessor)
    : processor (makeProcessor != nullptr ? makeProcessor() : new Kovastrata2_freeAudioProcessor()),
      sampleRate (rate)
{
    processor->setPlayHead (this);
    prepare (rate, preparedBlockSize);
}

HostHarness::~HostHarness()
{
    processor->releaseResources();
}

// Leaves the timeline, queued input and captured events as they are, so a run can go on at the new
// rate.
void HostHarness::prepare (double rate, int preparedBlockSize)
{
    sampleRate = rate;
    processor->setRateAndBufferSizeDetails (rate, preparedBlockSize);
    processor->prepareToPlay (rate, preparedBlockSize);
}

void HostHarness::addInput (juce::int64 absoluteSample, const juce::MidiMessage& message)
{
    pendingInput.push_back ({ absoluteSample, message });
    // processBlock takes events from the front, so the queue must stay in time order. The stable
    // sort keeps messages at the same sample in the order they were added.
    std::stable_sort (pendingInput.begin(), pendingInput.end(),
                      [] (const auto& a, const auto& b) { return a.sample < b.sample; });
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostHarness::getPosition() const
{
    if (! transport.hasPosition)
        return {};

    PositionInfo info;
    info.setBpm (transport.bpm);
    info.setPpqPosition (transport.ppqPosition);
    info.setIsPlaying (transport.playing);
    info.setIsLooping (transport.looping);
    info.setLoopPoints (LoopPoints { transport.loopStartPpq, transport.loopEndPpq });
    info.setTimeSignature (TimeSignature { transport.numerator, transport.denominator });
    // Without a sample position of its own, the transport's is derived: quarter note 4 at 120 bpm
    // and 48000 Hz is 2 s, or 96000.
    info.setTimeInSamples (transport.timeInSamples.value_or ((juce::int64) std::llround (transport.ppqPosition * 60.0 / transport.bpm * sampleRate)));
    info.setTimeInSeconds (transport.ppqPosition * 60.0 / transport.bpm);
    info.setPpqPositionOfLastBarStart (std::floor (transport.ppqPosition / 4.0) * 4.0);
    return info;
}

std::vector<CapturedEvent> HostHarness::processBlock (int numSamples)
{
    // Checked only at the start of a block, and the overshoot is kept: with a loop from 0 to 4,
    // position 4.1 becomes 0.1.
    if (transport.playing && transport.looping && transport.ppqPosition >= transport.loopEndPpq)
        transport.ppqPosition -= transport.loopEndPpq - transport.loopStartPpq;

    juce::MidiBuffer midi;

    // The block's end is exclusive: with timeline 512 and 512 samples, an event at 1023 gets
    // offset 511 and one at 1024 waits. Events already past go in at offset 0.
    auto firstLater = std::find_if (pendingInput.begin(), pendingInput.end(),
                                    [this, numSamples] (const auto& e) { return e.sample >= timeline + numSamples; });

    for (auto it = pendingInput.begin(); it != firstLater; ++it)
        midi.addEvent (it->message, (int) juce::jmax ((juce::int64) 0, it->sample - timeline));

    pendingInput.erase (pendingInput.begin(), firstLater);

    audio.setSize (2, numSamples, false, false, true);
    // Set again for each block, since the caller may switch hasPlayHead between blocks.
    processor->setPlayHead (transport.hasPlayHead ? this : nullptr);
    processor->processBlock (audio, midi);

    std::vector<CapturedEvent> block;

    // The same buffer carries input in and output out, so input messages the processor leaves in
    // it are captured too.
    for (const auto metadata : midi)
        block.push_back ({ timeline + metadata.samplePosition, metadata.getMessage() });

    captured.insert (captured.end(), block.begin(), block.end());
    timeline += numSamples;

    if (transport.playing)
    {
        // Moves on after processing, so the processor saw the position of the block's start. At
        // 120 bpm and 48000 Hz, 24000 samples add one quarter note.
        transport.ppqPosition += numSamples / sampleRate * transport.bpm / 60.0;

        if (transport.timeInSamples.has_value())
            *transport.timeInSamples += numSamples;
    }

    return block;
}

void HostHarness::run (juce::int64 numSamples, int blockSize)
{
    jassert (blockSize > 0);

    for (juce::int64 done = 0; done < numSamples;)
    {
        // The last block takes the remainder: 1000 samples in blocks of 512 run as 512 and 488.
        const auto n = (int) juce::jmin ((juce::int64) blockSize, numSamples - done);
        processBlock (n);
        done += n;
    }
}

juce::int64 HostHarness::samplesFor (double quarterNotes) const noexcept
{
    return (juce::int64) std::llround (quarterNotes * 60.0 / transport.bpm * sampleRate);
}

void HostHarness::runBars (double bars, int blockSize)
{
    // A bar counts as four quarter notes, converted at the tempo set when the call is made.
    run (samplesFor (bars * 4.0), blockSize);
}

juce::MemoryBlock HostHarness::saveState()
{
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    return block;
}

void HostHarness::restoreState (const juce::MemoryBlock& state)
{
    processor->setStateInformation (state.getData(), (int) state.getSize());
}
