#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>
#include <vector>

/** One MIDI message the plug-in wrote, at its absolute sample position in the host's timeline. */
struct CapturedEvent
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

/** The transport a test or tool sets, as a DAW's play head would report it. */
struct HarnessTransport
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool playing = true;
    bool looping = false;
    double loopStartPpq = 0.0;
    double loopEndPpq = 4.0;
    int numerator = 4;
    int denominator = 4;
    /** The host's sample position; when empty it is derived from ppqPosition and the tempo.
        Once set it moves on by each block while playing, as a host's timeline does. */
    std::optional<juce::int64> timeInSamples;
    /** When false the play head answers "no position" (a host without transport information). */
    bool hasPosition = true;
    /** When false the host has no play head at all. */
    bool hasPlayHead = true;
};

/** A headless host that drives the plug-in as a DAW does: it creates the processor through the
    plug-in factory, prepares it, plays blocks of any size with a play head whose transport the
    caller sets, feeds MIDI in, collects the MIDI out at absolute sample positions, and saves and
    restores the state chunk. */
class HostHarness final : private juce::AudioPlayHead
{
public:
    /** Makes the plug-in's processor; the default makes it as the plug-in does, without a window. */
    using ProcessorFactory = std::function<juce::AudioProcessor*()>;

    explicit HostHarness (double sampleRate = 48000.0, int preparedBlockSize = 512,
                          const ProcessorFactory& makeProcessor = nullptr);
    ~HostHarness() override;

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }
    template <typename ProcessorType>
    ProcessorType& getProcessorAs() { return dynamic_cast<ProcessorType&> (*processor); }

    HarnessTransport transport;

    /** Calls prepareToPlay again, as a host does when its settings change. */
    void prepare (double sampleRate, int preparedBlockSize);

    /** Queues an input message at an absolute sample position of the timeline. */
    void addInput (juce::int64 absoluteSample, const juce::MidiMessage& message);

    /** Plays one block; when the transport plays, it moves on by the block (wrapping at the
        loop end when looping). Returns the events of this block. */
    std::vector<CapturedEvent> processBlock (int numSamples);

    /** Plays numSamples samples in blocks of blockSize (the last one shorter). */
    void run (juce::int64 numSamples, int blockSize);

    /** Plays the given number of 4/4 bars at the current tempo. */
    void runBars (double bars, int blockSize);

    juce::int64 samplesFor (double quarterNotes) const noexcept;

    const std::vector<CapturedEvent>& getCaptured() const noexcept { return captured; }
    void clearCaptured() { captured.clear(); }
    juce::int64 getTimelinePosition() const noexcept { return timeline; }
    double getSampleRate() const noexcept { return sampleRate; }

    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

private:
    juce::Optional<PositionInfo> getPosition() const override;

    std::unique_ptr<juce::AudioProcessor> processor;
    double sampleRate;
    juce::int64 timeline = 0;
    std::vector<CapturedEvent> captured;
    std::vector<CapturedEvent> pendingInput;
    juce::AudioBuffer<float> audio;
};
