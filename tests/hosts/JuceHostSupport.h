#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

/** The plug-in formats that JUCE's own hosting loads here. */
enum class HostedFormat
{
    vst3,
    lv2
};

/** A host's transport: stopped or playing at 120 bpm in 4/4, advanced block by block. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    static constexpr double bpm = 120.0;

    void setPlaying (bool shouldPlay) noexcept { playing = shouldPlay; }
    void advance (int numSamples, double sampleRate) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    bool playing = false;
    juce::int64 samplePosition = 0;
    double ppqPosition = 0.0;
};

/** Finds the built plug-in in one format the way a host scans for it and creates instances. */
class PluginLoader
{
public:
    PluginLoader();

    /** The description a host's scan produces; empty (no name) when the scan found nothing.
        Each format is scanned once, as a host keeps its plug-in list. */
    juce::PluginDescription describe (HostedFormat format);

    /** An instance of the plug-in, or nullptr with the reason in errorMessage. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (HostedFormat format, juce::String& errorMessage);

private:
    juce::AudioPluginFormat& getFormat (HostedFormat format);
    juce::PluginDescription scan (HostedFormat format);

    juce::AudioPluginFormatManager formatManager;
    std::map<HostedFormat, juce::PluginDescription> scanned;
};

/** Processes one block of silence with no MIDI in; returns the MIDI the plug-in put out. */
juce::MidiBuffer processEmptyBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer);

/** Prepares like a host, processes a few empty blocks with the transport stopped, so that the
    plug-in takes and reports parameter changes and a restored state, and releases. */
void runEmptyBlocks (juce::AudioPluginInstance& instance, int numBlocks);

/** The parameter a host shows under this name, or nullptr. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

//==============================================================================
/** A note-on or note-off as a host received it: its sample on the host's timeline, counted from
    the sample at which the transport started, its channel (1..16) and key. */
struct HostedNote
{
    juce::int64 sample = 0;
    int channel = 0;
    int key = 0;
    bool isOn = false;

    bool operator== (const HostedNote& other) const noexcept
    {
        return sample == other.sample && channel == other.channel && key == other.key && isOn == other.isOn;
    }
};

void PrintTo (const HostedNote& note, std::ostream* stream);

/** How a host plays an instance: a few stopped blocks first (in which parameter changes reach the
    plug-in), then the transport rolls from its start for a number of 4/4 bars at 120 bpm, then it
    stops for four more blocks, as the headless harness does, so that every sounding note ends. */
struct HostedPlay
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bars = 2.0;
    int leadInBlocks = 0;
    /** The largest block announced at prepare, when not blockSize: a host that announces fewer
        samples than it then sends breaks the plug-in formats' contract, as some hosts do. */
    int preparedBlockSize = 0;
};

/** What a host got back from a play: the notes, and the largest magnitude of any output block. */
struct HostedTake
{
    std::vector<HostedNote> notes;
    float outputPeak = 0.0f;
};

/** Prepares, plays and releases the instance as described. Notes of the lead-in come out with
    negative sample positions. */
HostedTake playTake (juce::AudioPluginInstance& instance, const HostedPlay& play);

/** The notes of playTake. */
std::vector<HostedNote> playNotes (juce::AudioPluginInstance& instance, const HostedPlay& play);
