#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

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
    void setPlaying (bool shouldPlay) noexcept { playing = shouldPlay; }
    void advance (int numSamples, double sampleRate) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    static constexpr double bpm = 120.0;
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
