#pragma once

#include <juce_core/juce_core.h>

#include <optional>

class KovaXmlNames;

/** The one gate every text we parse passes: state chunks, preset archives and files, pasted
    presets and the settings file all come from other people's machines.

    JUCE's decoder trusts its input: an overlong UTF-8 form such as C0 BC reads as '<', an encoded
    surrogate becomes a character no text may hold. The gate accepts only strict UTF-8 (shortest
    forms, no surrogates, nothing past U+10FFFF, no zero byte) within a size cap, and hands those
    bytes to KovaXmlReader, which parses them without recursion in linear time and enforces the
    other limits while it reads. No state; any thread but the audio thread (it allocates). */
namespace KovaTextGate
{
    struct Limits
    {
        /** A state document is tens of kilobytes; a host chunk is capped at this too. */
        size_t maxBytes = 16 * 1024 * 1024;
        /** Deeper nesting than any of our documents has (they have three levels). */
        int maxDepth = 64;
        /** Elements and text elements: our largest document, a state with 1,000 envelope points,
            has under 2,000. */
        int maxElements = 20000;
        /** Ours has about 5,000. */
        int maxAttributes = 100000;
        /** The state's root has about 400, a snapshot about 300. */
        int maxAttributesPerElement = 1024;
        /** Ours are under 40 bytes. */
        size_t maxNameBytes = 256;
        /** One attribute value or text: our longest, the envelope table, is under 6 KB. */
        size_t maxTextBytes = 1024 * 1024;
    };

    /** True for well-formed UTF-8 without a zero byte: shortest forms only, no encoded surrogates,
        no code point past U+10FFFF. */
    bool isStrictUtf8 (const char* data, size_t size) noexcept;

    /** The text of bytes when they pass: a leading UTF-8 byte-order mark skipped, then at most
        limits.maxBytes of strict UTF-8. */
    std::optional<juce::String> decodeUtf8 (const void* data, size_t size, const Limits& limits = {});

    /** Parses text as one XML document when it is strict UTF-8 within limits.maxBytes and
        KovaXmlReader accepts it within the other limits; nullptr otherwise. The tree holds only
        the names of names, those the document's writer writes. */
    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, const KovaXmlNames& names,
                                                const Limits& limits = {});

    /** The document in file: a regular file of at most limits.maxBytes, read without blocking,
        its text decoded by decodeUtf8 and parsed by parseXml. nullptr when any step refuses. */
    std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, const KovaXmlNames& names,
                                                   const Limits& limits = {});

    /** The bytes of file when it is a regular file of at most maxBytes, read without blocking on a
        FIFO, device or socket in its place (those, folders and missing files give nothing). */
    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes);

    /** The first maxBytes bytes (or fewer) of file when it is a regular file, read as above. */
    std::optional<juce::MemoryBlock> readRegularFileStart (const juce::File& file, juce::int64 maxBytes);

    /** True when file names a regular file (links followed); never opens it. */
    bool isRegularFile (const juce::File& file);
}
