/*
 * Turns the command line into play options, or into one line saying what is wrong with it. The
 * parser walks the arguments once, left to right, and returns at the first bad one or at a request
 * for help. Numeric options share one table that ties a name to its range and to the field it
 * fills, and the same ranges word both the error lines and the usage text, so what is printed
 * matches what is checked.
 */
#include "play/PlayOptions.h"

#include "core/StrictNumber.h"

namespace
{
    juce::String describeRange (const PlayOptions::Range& range)
    {
        const auto kind = range.integral ? "a whole number" : "a number";

        // Bars read "a number above 0 and up to 500000"; a block, whose minimum is accepted, reads
        // "a whole number from 1 to 65536".
        if (range.minimumExcluded)
            return juce::String (kind) + " above " + PlayOptions::numberText (range.minimum) + " and up to " + PlayOptions::numberText (range.maximum);

        return juce::String (kind) + " from " + PlayOptions::numberText (range.minimum) + " to " + PlayOptions::numberText (range.maximum);
    }

    bool isWithin (double value, const PlayOptions::Range& range)
    {
        // A NaN fails these comparisons and an infinity fails the maximum, so neither gets
        // through.
        const auto aboveMinimum = range.minimumExcluded ? value > range.minimum : value >= range.minimum;
        return aboveMinimum && value <= range.maximum && (! range.integral || value == std::floor (value));
    }

    /** The number an option's text holds, when it is one number within the option's range. */
    std::optional<double> readNumber (const juce::String& text, const PlayOptions::Range& range)
    {
        const auto value = parseStrictNumber (text);

        if (! value.has_value() || ! isWithin (*value, range))
            return std::nullopt;

        return value;
    }

    struct NumberOption
    {
        const char* name;
        PlayOptions::Range range;
        void (*store) (PlayOptions&, double);
    };

    // A new numeric option needs a row here and a line in usage(); parse() finds it by name. The
    // cast to int for the block loses nothing, because store runs only after the range check has
    // passed a whole number up to 65536.
    const NumberOption numberOptions[] {
        { "--bars", PlayOptions::barsRange, [] (PlayOptions& o, double v) { o.bars = v; } },
        { "--bpm", PlayOptions::bpmRange, [] (PlayOptions& o, double v) { o.bpm = v; } },
        { "--rate", PlayOptions::rateRange, [] (PlayOptions& o, double v) { o.sampleRate = v; } },
        { "--block", PlayOptions::blockRange, [] (PlayOptions& o, double v) { o.blockSize = (int) v; } },
    };

    // Null means that the name is not numeric, which parse() must still tell apart: --out or an
    // unknown option.
    const NumberOption* findNumberOption (const juce::String& name)
    {
        for (const auto& option : numberOptions)
            if (name == option.name)
                return &option;

        return nullptr;
    }
}

PlayOptions::Request PlayOptions::parse (const juce::StringArray& arguments, const juce::File& workingFolder,
                                         PlayOptions& options, juce::String& error)
{
    // Set before the loop so that --out can replace it; the other defaults stand in the struct.
    options.outFolder = workingFolder.getChildFile ("out");

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& key = arguments[i];

        if (key == "--help" || key == "-h")
            return Request::help;

        if (key == "--markers")
        {
            options.withMarkers = true;
            continue;
        }

        const auto* number = findNumberOption (key);

        if (number == nullptr && key != "--out")
        {
            error = key + " is not an option (--help lists them)";
            return Request::invalid;
        }

        const auto expected = number != nullptr ? describeRange (number->range) : juce::String ("a folder");

        // Must come before the value is read below. An empty argument counts as missing.
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        {
            error = key + " needs " + expected;
            return Request::invalid;
        }

        // Steps past the value so that the loop does not read it as an option. Whatever follows is
        // the value: "--bars --help" is refused as a bad number.
        const auto& value = arguments[++i];

        if (number == nullptr)
        {
            // An absolute path is taken as it stands, since getChildFile returns it unchanged.
            options.outFolder = workingFolder.getChildFile (value);
            continue;
        }

        const auto read = readNumber (value, number->range);

        if (! read.has_value())
        {
            error = key + " takes " + expected + ", not \"" + value + "\"";
            return Request::invalid;
        }

        number->store (options, *read);
    }

    return Request::play;
}

juce::String PlayOptions::numberText (double value)
{
    // The bound keeps the conversion to a 64-bit integer exact and in range: 120.0 gives "120",
    // while 120.5 goes through the floating-point text.
    return value == std::floor (value) && std::abs (value) < 1.0e15 ? juce::String ((juce::int64) value) : juce::String (value);
}

juce::String PlayOptions::usage()
{
    juce::String text;
    text << "usage: kova_play [--bars N] [--bpm T] [--rate SR] [--block N] [--out FOLDER] [--markers]\n"
         << "\n"
         << "Plays the plug-in in the headless host for N bars with the transport rolling, then stops\n"
         << "it, and writes the MIDI it sent to FOLDER/notes.mid and FOLDER/notes.txt.\n"
         << "\n"
         << "  --bars N      bars to play (default 4): " << describeRange (barsRange) << "\n"
         << "  --bpm T       tempo in BPM (default 120): " << describeRange (bpmRange) << "\n"
         << "  --rate SR     sample rate in Hz (default 48000): " << describeRange (rateRange) << "\n"
         << "  --block N     samples per block (default 512): " << describeRange (blockRange) << "\n"
         << "  --out FOLDER  where to write, from the current folder (default out)\n"
         << "  --markers     keep the plug-in's empty-block markers in notes.txt\n"
         << "  --help        show this\n";
    return text;
}
