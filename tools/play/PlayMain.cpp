// Plays the plug-in through the headless host for a number of bars at a tempo and writes the
// MIDI it produced as a standard MIDI file and as readable lines.
//
//   kova_play [--bars N] [--bpm T] [--rate SR] [--block N] [--out FOLDER] [--markers]
//
// --markers keeps the plug-in's empty-block markers in notes.txt (the MIDI file never holds them).

#include "harness/MidiCapture.h"

#include <iostream>

namespace
{
    struct Options
    {
        double bars = 4.0;
        double bpm = 120.0;
        double sampleRate = 48000.0;
        int blockSize = 512;
        juce::File outFolder = juce::File::getCurrentWorkingDirectory().getChildFile ("out");
        bool withMarkers = false;
    };

    bool parse (const juce::StringArray& args, Options& options)
    {
        for (int i = 1; i < args.size(); ++i)
        {
            const auto& key = args[i];

            if (key == "--markers")
            {
                options.withMarkers = true;
                continue;
            }

            const auto value = args[++i];

            if (value.isEmpty())
                return false;

            if (key == "--bars")        options.bars = value.getDoubleValue();
            else if (key == "--bpm")    options.bpm = value.getDoubleValue();
            else if (key == "--rate")   options.sampleRate = value.getDoubleValue();
            else if (key == "--block")  options.blockSize = value.getIntValue();
            else if (key == "--out")    options.outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else                        return false;
        }

        return options.bars > 0.0 && options.bpm > 0.0 && options.sampleRate > 0.0 && options.blockSize > 0;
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
        std::cerr << "usage: kova_play [--bars N] [--bpm T] [--rate SR] [--block N] [--out FOLDER] [--markers]\n";
        return 2;
    }

    HostHarness host (options.sampleRate, options.blockSize);
    host.transport.bpm = options.bpm;
    host.transport.playing = true;
    host.runBars (options.bars, options.blockSize);

    const auto stopSample = host.getTimelinePosition();

    // A few stopped blocks, as a host sends after stop, so that every sounding note ends.
    host.transport.playing = false;
    host.run ((juce::int64) options.blockSize * 4, options.blockSize);

    const auto& events = host.getCaptured();

    if (! options.outFolder.createDirectory())
    {
        std::cerr << "cannot create " << options.outFolder.getFullPathName() << "\n";
        return 1;
    }

    const auto midiFile = options.outFolder.getChildFile ("notes.mid");
    const auto textFile = options.outFolder.getChildFile ("notes.txt");
    midiFile.deleteFile();

    {
        juce::FileOutputStream stream (midiFile);

        if (! stream.openedOk() || ! MidiCapture::toMidiFile (events, options.sampleRate, options.bpm).writeTo (stream))
        {
            std::cerr << "cannot write " << midiFile.getFullPathName() << "\n";
            return 1;
        }
    }

    if (! textFile.replaceWithText (MidiCapture::toText (events, options.sampleRate, options.bpm, options.withMarkers)))
    {
        std::cerr << "cannot write " << textFile.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "played " << options.bars << " bars at " << options.bpm << " BPM, " << options.sampleRate
              << " Hz, blocks of " << options.blockSize << ": "
              << MidiCapture::describe (MidiCapture::summarise (events, stopSample)) << "\n"
              << "wrote " << midiFile.getFullPathName() << "\n"
              << "wrote " << textFile.getFullPathName() << "\n";
    return 0;
}
