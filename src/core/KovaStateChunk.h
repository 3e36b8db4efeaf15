#pragma once

#include <juce_core/juce_core.h>

class KovaXmlNames;

/** The host's byte envelope around the state document and the guarded parse of state text.

    The envelope is JUCE's binary XML form: the four bytes "VC2!", a 32-bit little-endian byte
    count n, n bytes of UTF-8 text on one line, a zero byte. State text is untrusted (host
    projects, preset files), so it passes KovaTextGate, which refuses what the framework's parser
    would choke on. Line ends may be CR LF or LF.
    No state; safe on any thread but the audio thread (it allocates). */
struct KovaStateChunk
{
    /** "VC2!" read as a little-endian 32-bit number. */
    static constexpr juce::uint32 magic = 0x21324356;

    /** More text than this is refused: a state is tens of kilobytes. */
    static constexpr int maxTextBytes = 16 * 1024 * 1024;

    /** The state document's own attributes, beside one per host parameter. */
    static constexpr const char* versionKey = "pluginVersion";
    static constexpr const char* presetNameKey = "presetName";
    static constexpr const char* envelopeTableKey = "mpetblstr1";

    /** Every name a state document is written with: its root and own attributes, the host
        parameters' ids, and the names of the trees it carries (the snapshots, the uistate, the
        rack, the scale and the envelope's points), taken from the tables and default trees their
        writers use. Built on first use. */
    static const KovaXmlNames& documentNames();

    /** The names of the envelope's point tree as a state holds it: its type, a child per point
        that a state keeps, the points' and the tree's own properties. */
    static const KovaXmlNames& envelopeNames();

    /** The document inside a chunk, or nullptr when the chunk is too short, lacks the magic, has
        a count of 0 or less, more than maxTextBytes of text, or its text is refused or does not
        parse. A count past the end of the data reads only the bytes present. */
    static std::unique_ptr<juce::XmlElement> unwrap (const void* data, int sizeInBytes);

    /** Parses state text, keeping only documentNames(); nullptr when it is refused (see above) or
        does not parse. */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);
};
