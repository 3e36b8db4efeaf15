#pragma once

#include <juce_core/juce_core.h>

/** What the player plays and where it writes: its command line, checked. */
struct PlayOptions
{
    /** The range an option accepts; integral ones take whole numbers only. */
    struct Range
    {
        double minimum, maximum;
        bool integral;
        bool minimumExcluded;
    };

    /** The plug-in treats a tempo under 10 BPM as 10 in its modulators and its recorder. */
    static constexpr Range bpmRange { 10.0, 999.0, false, false };
    /** The plug-in's clock counts any rate under 1,000 Hz as 1,000 Hz. */
    static constexpr Range rateRange { 1000.0, 384000.0, false, false };
    /** The largest block hosts play; the plug-in prepares its buffers for it. */
    static constexpr Range blockRange { 1.0, 65536.0, true, false };
    /** Any length above nothing, up to fewer than 2^31 ticks at 3,840 a bar: MIDI readers count
        ticks in 32-bit integers. */
    static constexpr Range barsRange { 0.0, 500000.0, false, true };

    double bars = 4.0;
    double bpm = 120.0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::File outFolder;
    bool withMarkers = false;

    /** What a command line asks for: a play, the usage, or nothing (with the reason). */
    enum class Request
    {
        play,
        help,
        invalid
    };

    /** Reads the arguments after the program's name; a relative --out is taken from
        workingFolder, and the default is its "out". The last of a repeated option counts. On
        Request::invalid, error holds one line naming the option and what it accepts. */
    static Request parse (const juce::StringArray& arguments, const juce::File& workingFolder,
                          PlayOptions& options, juce::String& error);

    /** A number as a person writes it: 120, not 120.0. */
    static juce::String numberText (double value);

    /** The usage text, as --help prints it. */
    static juce::String usage();
};
