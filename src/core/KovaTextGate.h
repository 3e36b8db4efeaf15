#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The one gate every text we parse passes first: state chunks, preset archives and files, pasted
    presets and the settings file all come from other people's machines.

    JUCE's decoder and parser trust their input: an overlong UTF-8 form such as C0 BC reads as '<'
    to the parser while a byte scan sees none, an encoded surrogate becomes a character no text
    may hold, and deep nesting or millions of elements exhaust the stack or the memory. The gate
    accepts only strict UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF, no zero byte)
    within a size cap, and then counts nesting and elements on exactly those bytes, which are what
    the parser will see. No state; any thread but the audio thread (it allocates). */
namespace KovaTextGate
{
    struct Limits
    {
        /** A state document is tens of kilobytes; a host chunk is capped at this too. */
        size_t maxBytes = 16 * 1024 * 1024;
        /** Deeper nesting than any of our documents has (they have three levels). */
        int maxDepth = 64;
        /** Our largest document, a state with 1,000 envelope points, has under 2,000 elements. */
        int maxElements = 20000;
        /** Ours has about 5,000; the parser's cost grows faster than the count of distinct names. */
        int maxAttributes = 100000;
    };

    /** True for well-formed UTF-8 without a zero byte: shortest forms only, no encoded surrogates,
        no code point past U+10FFFF. */
    bool isStrictUtf8 (const char* data, size_t size) noexcept;

    /** True when no element of the zero-terminated text nests deeper than limits.maxDepth and it
        opens no more than limits.maxElements elements holding limits.maxAttributes attributes. Counts conservatively: comments, CDATA
        sections, processing instructions and quoted attribute values are skipped as the parser
        skips them; a stray closing tag never lowers the depth below 0. */
    bool isStructureWithin (const char* utf8Text, const Limits& limits) noexcept;

    /** The text of bytes when they pass: a leading UTF-8 byte-order mark skipped, then at most
        limits.maxBytes of strict UTF-8. */
    std::optional<juce::String> decodeUtf8 (const void* data, size_t size, const Limits& limits = {});

    /** Parses text as one XML document when the gate lets it through: strict UTF-8 within the
        limits, no document type (its entities expand without bound), no processing instruction
        after the opening declaration (the parser can loop forever on one), and ending with a tag
        (the parser takes a text cut off inside a tag for a whole element). nullptr otherwise. */
    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, const Limits& limits = {});

    /** The document in file: a regular file of at most limits.maxBytes, read without blocking,
        its text decoded by decodeUtf8 and parsed by parseXml. nullptr when any step refuses. */
    std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, const Limits& limits = {});

    /** The bytes of file when it is a regular file of at most maxBytes, read without blocking on a
        FIFO, device or socket in its place (those, folders and missing files give nothing). */
    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes);

    /** The first maxBytes bytes (or fewer) of file when it is a regular file, read as above. */
    std::optional<juce::MemoryBlock> readRegularFileStart (const juce::File& file, juce::int64 maxBytes);

    /** True when file names a regular file (links followed); never opens it. */
    bool isRegularFile (const juce::File& file);
}
