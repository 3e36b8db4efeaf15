#pragma once

#include <juce_core/juce_core.h>

/** The host's byte envelope around the state document and the guarded parse of state text.

    The envelope is JUCE's binary XML form: the four bytes "VC2!", a 32-bit little-endian byte
    count n, n bytes of UTF-8 text on one line, a zero byte. State text is untrusted (host
    projects, preset files), so reading refuses what the framework's parser would choke on:
    invalid UTF-8, a document type declaration (its entities expand without bound), a processing
    instruction past the opening declaration (the parser can loop forever on one) and nesting
    deep enough to exhaust the stack. Line ends may be CR LF or LF.
    No state; safe on any thread but the audio thread (it allocates). */
struct KovaStateChunk
{
    /** "VC2!" read as a little-endian 32-bit number. */
    static constexpr juce::uint32 magic = 0x21324356;

    /** Deeper nesting than any state document has (it has three levels). */
    static constexpr int maxNestingDepth = 64;

    /** The document inside a chunk, or nullptr when the chunk is too short, lacks the magic, has
        a count of 0 or less, or its text is refused or does not parse. A count past the end of
        the data reads only the bytes present. */
    static std::unique_ptr<juce::XmlElement> unwrap (const void* data, int sizeInBytes);

    /** Parses state text; nullptr when it is refused (see above) or does not parse. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** True when no element of text nests deeper than maxDepth. Counts conservatively: comments,
        CDATA sections, processing instructions and quoted attribute values are skipped as the
        parser skips them; a stray closing tag never lowers the count below 0. */
    static bool isNestingWithin (const char* utf8Text, int maxDepth) noexcept;
};
