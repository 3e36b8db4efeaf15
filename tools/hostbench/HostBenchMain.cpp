// Hosts one plug-in (VST3 bundle or LV2 URI) through JUCE's own plug-in hosting and plays it for a
// number of blocks at 48 kHz with a 120 BPM transport rolling from the start, so that its cost per
// block can be compared with another plug-in's in the same host.
//
//   kova_hostbench vst3 PATH.vst3 [--blocks N] [--block SIZE] [--lead-in N]
//   kova_hostbench lv2 URI [--blocks N] [--block SIZE] [--lead-in N]
//
// It prints the wall time per block and per sample of the played blocks. Under callgrind, collect
// only inside playOneBlock to count what the host spends per block, wrapper included:
//   valgrind --tool=callgrind --toggle-collect='*playOneBlock*' kova_hostbench ...

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <iostream>

namespace
{
    /** A host's transport: 120 bpm in 4/4, rolling from sample 0, advanced block by block. */
    class RollingPlayHead final : public juce::AudioPlayHead
    {
    public:
        static constexpr double bpm = 120.0;

        void advance (int numSamples, double sampleRate) noexcept
        {
            samplePosition += numSamples;
            ppqPosition += numSamples / sampleRate * bpm / 60.0;
        }

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            info.setTimeInSamples (samplePosition);
            info.setTimeInSeconds ((double) samplePosition / 48000.0);
            info.setPpqPosition (ppqPosition);
            info.setPpqPositionOfLastBarStart (std::floor (ppqPosition / 4.0) * 4.0);
            return info;
        }

    private:
        juce::int64 samplePosition = 0;
        double ppqPosition = 0.0;
    };

    struct Options
    {
        juce::String format, plugin;
        int blocks = 2000;
        int blockSize = 512;
        int leadIn = 100;
    };

    bool parse (const juce::StringArray& args, Options& options)
    {
        if (args.size() < 3)
            return false;

        options.format = args[1];
        options.plugin = args[2];

        for (int i = 3; i + 1 < args.size(); i += 2)
        {
            const auto value = args[i + 1].getIntValue();

            if (args[i] == "--blocks")        options.blocks = value;
            else if (args[i] == "--block")    options.blockSize = value;
            else if (args[i] == "--lead-in")  options.leadIn = value;
            else                              return false;
        }

        return (options.format == "vst3" || options.format == "lv2") && options.blocks > 0 && options.blockSize > 0;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& manager, const Options& options)
    {
        auto* format = manager.getFormat (options.format == "vst3" ? 0 : 1);

        if (options.format == "lv2")
        {
            // LV2 plug-ins are found by URI in the world of installed bundles.
            format->searchPathsForPlugins (format->getDefaultLocationsToSearch(), true, false);
        }

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, options.plugin);

        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = manager.createPluginInstance (*found.getFirst(), 48000.0, options.blockSize, error);

        if (instance == nullptr)
            std::cerr << error << "\n";

        return instance;
    }

    /** One block as a host plays it; out of line so that callgrind can collect only inside it. */
    [[gnu::noinline]] void playOneBlock (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio,
                                         juce::MidiBuffer& midi)
    {
        midi.clear();
        instance.processBlock (audio, midi);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 0; i < argc; ++i)
        args.add (argv[i]);

    Options options;

    if (! parse (args, options))
    {
        std::cerr << "usage: kova_hostbench vst3|lv2 PATH-OR-URI [--blocks N] [--block SIZE] [--lead-in N]\n";
        return 2;
    }

    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    manager.addFormat (new juce::LV2PluginFormat());
    auto instance = load (manager, options);

    if (instance == nullptr)
    {
        std::cerr << "could not load " << options.plugin << "\n";
        return 1;
    }

    RollingPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (48000.0, options.blockSize);
    instance->prepareToPlay (48000.0, options.blockSize);

    const auto channels = juce::jmax (2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    juce::AudioBuffer<float> audio (channels, options.blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    audio.clear();

    // The first blocks start the transport and warm the caches; they are not counted.
    for (int i = 0; i < options.leadIn; ++i)
    {
        playOneBlock (*instance, audio, midi);
        playHead.advance (options.blockSize, 48000.0);
    }

    const auto start = std::chrono::steady_clock::now();

    for (int i = 0; i < options.blocks; ++i)
    {
        playOneBlock (*instance, audio, midi);
        playHead.advance (options.blockSize, 48000.0);
    }

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const auto perBlock = elapsed.count() / options.blocks;
    std::cout << instance->getName() << ": " << perBlock << " ns per block, "
              << perBlock / options.blockSize << " ns per sample\n";

    instance->releaseResources();
    instance->setPlayHead (nullptr);
    return 0;
}
