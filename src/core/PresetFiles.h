#pragma once

#include <juce_core/juce_core.h>

/** Where preset readers and writers find their files. Users copy presets between systems, so
    extensions and archive entry names are matched without regard to case ("Lead.ZIP" is a
    preset too), although Linux file names are case-sensitive. [message thread] */
namespace PresetFiles
{
    /** A preset: a zip archive holding one entry with the preset extension. */
    constexpr const char* presetArchiveExtension = ".zip";
    constexpr const char* presetExtension = ".kovapreset";

    /** Effect unit presets, in unit-type order, then rack presets. */
    constexpr const char* effectPresetExtensions[] { ".midifxoct", ".midifxtp", ".midifxharm", ".midifxscale", ".midifxvel",
                                                     ".midifxchance", ".midifxnecho", ".midifxmidictrl", ".midifxcc",
                                                     ".midifxrack" };

    constexpr const char* stepLfoPresetExtension = ".kovastplfo3";
    constexpr const char* envelopePresetExtension = ".kovampe";

    /** True when the file's extension is extension (with or without its dot), in any case. */
    bool hasExtension (const juce::File& file, juce::StringRef extension);

    /** The files in folder (and its sub-folders when recursive) with the extension in any case,
        sorted by path so that every system lists them alike. */
    juce::Array<juce::File> findFiles (const juce::File& folder, juce::StringRef extension, bool recursive);

    /** The index of the archive entry called name in any case, or -1. */
    int findZipEntry (const juce::ZipFile& archive, const juce::String& name);
}
