/*
 * Loads the built plug-in through JUCE's VST3 and LV2 hosting and runs it on silent blocks under a
 * play head the tests control. A loader scans the bundle into a description, keeps it per format
 * and creates instances from it. The playing helpers lend an instance a local play head, prepare
 * it, push blocks through and gather the MIDI it emits. They detach the play head before
 * returning, because the instance holds only a pointer to it.
 */
#include "JuceHostSupport.h"

#include "PluginExpectations.h"

#include <cmath>

void TestPlayHead::advance (int numSamples, double sampleRate) noexcept
{
    // A stopped transport keeps its position, so successive stopped blocks report the same time.
    if (! playing)
        return;

    samplePosition += numSamples;
    // Samples become seconds, then quarter notes: at 48000 Hz and 120 bpm, 24000 samples are 0.5
    // s, which is 1 quarter note.
    ppqPosition += numSamples / sampleRate * bpm / 60.0;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setIsPlaying (playing);
    info.setTimeInSamples (samplePosition);
    info.setPpqPosition (ppqPosition);
    // A 4/4 bar is four quarter notes long, so position 9.5 gives a bar start of 8.
    info.setPpqPositionOfLastBarStart (std::floor (ppqPosition / 4.0) * 4.0);
    return info;
}

//==============================================================================
PluginLoader::PluginLoader()
{
    // The manager takes ownership of the formats added to it.
    formatManager.addFormat (new juce::VST3PluginFormat());
    formatManager.addFormat (new juce::LV2PluginFormat());
}

juce::AudioPluginFormat& PluginLoader::getFormat (HostedFormat format)
{
    const juce::String wanted = format == HostedFormat::vst3 ? "VST3" : "LV2";

    for (int i = 0; i < formatManager.getNumFormats(); ++i)
        if (formatManager.getFormat (i)->getName() == wanted)
            return *formatManager.getFormat (i);

    jassertfalse;
    return *formatManager.getFormat (0);
}

juce::PluginDescription PluginLoader::describe (HostedFormat format)
{
    const auto known = scanned.find (format);

    if (known != scanned.end())
        return known->second;

    // An empty description from a failed scan is stored too, so later calls return it without
    // scanning again.
    return scanned[format] = scan (format);
}

juce::PluginDescription PluginLoader::scan (HostedFormat format)
{
    auto& pluginFormat = getFormat (format);
    juce::String fileOrIdentifier = KOVA_VST3_BUNDLE;

    if (format == HostedFormat::lv2)
    {
        // LV2 plug-ins are found by URI in a world of loaded bundles: load the folder that holds
        // our bundle first, as a host's scan of that folder does.
        const juce::FileSearchPath folder (juce::File (KOVA_LV2_BUNDLE).getParentDirectory().getFullPathName());
        const auto found = pluginFormat.searchPathsForPlugins (folder, true, false);

        if (! found.contains (KovaExpected::lv2Uri))
            return {};

        fileOrIdentifier = KovaExpected::lv2Uri;
    }

    juce::OwnedArray<juce::PluginDescription> descriptions;
    pluginFormat.findAllTypesForFile (descriptions, fileOrIdentifier);

    // Anything but exactly one plug-in yields an empty description, whose empty name
    // createInstance reports as a failed scan.
    if (descriptions.size() != 1)
        return {};

    return *descriptions.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (HostedFormat format, juce::String& errorMessage)
{
    const auto description = describe (format);

    if (description.name.isEmpty())
    {
        errorMessage = "the scan did not find the plug-in";
        return nullptr;
    }

    return formatManager.createPluginInstance (description, 48000.0, 512, errorMessage);
}

//==============================================================================
juce::MidiBuffer processEmptyBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    // The plug-in writes its output into the same buffer, so without this a reused buffer would
    // feed the last block's output back as input.
    buffer.clear();
    processor.processBlock (buffer, midi);
    return midi;
}

void runEmptyBlocks (juce::AudioPluginInstance& instance, int numBlocks)
{
    TestPlayHead playHead;
    instance.setPlayHead (&playHead);
    instance.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);

    for (int i = 0; i < numBlocks; ++i)
        processEmptyBlock (instance, buffer);

    instance.releaseResources();
    instance.setPlayHead (nullptr);
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

//==============================================================================
void PrintTo (const HostedNote& note, std::ostream* stream)
{
    *stream << "{ sample " << note.sample << ", ch " << note.channel << (note.isOn ? " note-on " : " note-off ")
            << note.key << " }";
}

namespace
{
    // Shifts each note from its place in the block to its place on the timeline, so notes from the
    // lead-in get negative samples. A note-on with velocity 0 counts as a note-off here.
    void collectNotes (const juce::MidiBuffer& midi, juce::int64 blockStart, std::vector<HostedNote>& notes)
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();

            if (message.isNoteOnOrOff())
                notes.push_back ({ blockStart + metadata.samplePosition, message.getChannel(),
                                   message.getNoteNumber(), message.isNoteOn() });
        }
    }
}

HostedTake playTake (juce::AudioPluginInstance& instance, const HostedPlay& play)
{
    const auto preparedBlockSize = play.preparedBlockSize > 0 ? play.preparedBlockSize : play.blockSize;
    TestPlayHead playHead;
    instance.setPlayHead (&playHead);
    instance.setRateAndBufferSizeDetails (play.sampleRate, preparedBlockSize);
    instance.prepareToPlay (play.sampleRate, preparedBlockSize);
    juce::AudioBuffer<float> buffer (2, play.blockSize);
    HostedTake take;

    // The transport stops before the sample at which the plug-in's clock starts the bar after the
    // last, as the player stops it, so that both hold the same notes.
    const auto rollSamples = (juce::int64) std::ceil (play.bars * 4.0 * 60.0 / TestPlayHead::bpm * play.sampleRate - 0.001) - 1;
    const auto tailSamples = (juce::int64) play.blockSize * 4;
    // The timeline starts below zero by the lead-in blocks, which run with the transport stopped;
    // sample 0 is where it starts rolling.
    juce::int64 timeline = -(juce::int64) play.blockSize * play.leadInBlocks;

    while (timeline < rollSamples + tailSamples)
    {
        const auto playing = timeline >= 0 && timeline < rollSamples;
        // A block never straddles a start or stop of the transport. With blocks of 512 and
        // rollSamples of 95999, the block at 95744 is cut to 255 samples, and the next starts at
        // 95999 with the transport stopped.
        const auto sectionEnd = timeline < 0 ? 0 : (playing ? rollSamples : rollSamples + tailSamples);
        const auto numSamples = (int) juce::jmin ((juce::int64) play.blockSize, sectionEnd - timeline);

        playHead.setPlaying (playing);
        // Resizes within the memory already allocated; the old contents need not survive, since
        // processEmptyBlock clears the buffer.
        buffer.setSize (2, numSamples, false, false, true);
        collectNotes (processEmptyBlock (instance, buffer), timeline, take.notes);
        take.outputPeak = juce::jmax (take.outputPeak, buffer.getMagnitude (0, numSamples));
        // Moves on only after the block, so the plug-in sees the position of the block's first
        // sample.
        playHead.advance (numSamples, play.sampleRate);
        timeline += numSamples;
    }

    instance.releaseResources();
    instance.setPlayHead (nullptr);
    return take;
}

std::vector<HostedNote> playNotes (juce::AudioPluginInstance& instance, const HostedPlay& play)
{
    return playTake (instance, play).notes;
}
