#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Turns the kit's icon sources (resources/icons) into stored paths: the converter program writes
    them, and a test converts again and compares with the committed bytes. */
namespace KitIconConverter
{
    /** One row of icons.tsv. */
    struct Recipe
    {
        juce::String icon, file, transform, package, sha256;
    };

    /** The rows of a manifest; comment lines (#) and blank lines are skipped, short rows refused
        with a message in error. */
    juce::Array<Recipe> readManifest (const juce::File& manifest, juce::String& error);

    /** The icon's outline: the SVG read with JUCE's parser (even-odd winding where the file asks for
        it), or the glyph drawn in code for rows without a file. An unreadable source gives an empty
        path and a message in error. */
    juce::Path convert (const Recipe&, const juce::File& svgFolder, juce::String& error);

    /** The bytes Path::writePathToStream writes for the path. */
    juce::MemoryBlock serialise (const juce::Path&);
}
