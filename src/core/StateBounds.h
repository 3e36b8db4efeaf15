#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Bounds on what a state keeps of the free text and trees it is given, applied when a state is
    restored and again when one is saved.

    A state's text is written escaped, so a character read from a document can take ten bytes
    when written again ('"' becomes "&quot;", a character past U+FFFF "&#1114111;"). Without
    bounds, a state the plug-in accepted could save larger than the readers take (a preset entry's
    4 MiB, a chunk's 16 MiB) and be lost at the next reopen. Within these bounds the largest state
    saves in well under 4 MiB, and a save restores to the very state it was made from. Applying a
    bound twice changes nothing.
    No state; any thread but the audio thread (it allocates). */
namespace StateBounds
{
    /** What a kept tree may hold: at most maxProperties properties and maxChildren children on
        each level, levels down to maxDepth (1: the tree's own properties only), each property's
        text at most maxTextLength characters (binary data at most that many bytes). */
    struct TreeBounds
    {
        int maxProperties;
        int maxChildren;
        int maxDepth;
        int maxTextLength;
    };

    /** text with each character that XML cannot carry (control characters but tab, line feed and
        carriage return; U+FFFE and U+FFFF) replaced by U+FFFD. A person's text, a file's name,
        can hold them; written into a document, they would make it unreadable. */
    juce::String writableText (const juce::String& text);

    /** Makes every attribute value and text of element and its children writable. */
    void makeWritable (juce::XmlElement& element);

    /** text made writable when it holds at most maxLength characters; fallback when it is longer. */
    juce::String boundedText (const juce::String& text, int maxLength, const juce::String& fallback);

    /** A copy of source within bounds: the first properties and children that fit, in order; a
        property whose text is too long is left out, every text made writable. */
    juce::ValueTree boundedTree (const juce::ValueTree& source, const TreeBounds& bounds);

    //==============================================================================
    /** A preset's name (a file name is at most 255 bytes): a longer one reads as missing. */
    constexpr int maxPresetNameLength = 1024;
    /** The rack's order ("MIDIFX:" and up to nine unit numbers) and the scale unit's label. */
    constexpr int maxRackTextLength = 256;
    /** The scale map ("SCALE:" and twelve numbers). */
    constexpr int maxScaleMapLength = 1024;

    /** What the "scale" tree carries besides its map, which is kept apart from these bounds. */
    constexpr TreeBounds scaleBounds { 16, 4, 2, 256 };
    /** The envelope's point tree's own properties; its points are kept apart from these bounds. */
    constexpr TreeBounds pointsTreeBounds { 16, 0, 1, 256 };
    /** The envelope editor shows at most this many points; the rest would only be saved again. */
    constexpr int maxEnvelopePoints = 1000;
    /** One point's position ("xfactor", "yfactor") and break flag, each a number or a flag. */
    constexpr int maxPointTextLength = 32;
}
