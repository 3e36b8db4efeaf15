#pragma once

#include "core/KovaTextGate.h"

/** Reads XML text into a juce::XmlElement tree with expat, a parser made for untrusted input: it
    keeps its own stack of open elements rather than recursing on the input, and its time grows
    linearly with the text. The limits are enforced here, in expat's callbacks, while the document
    is read: the first element, attribute, name or text past a limit stops the parser, so a refused
    document costs no more than the text read up to that point.

    The tree is the one juce::XmlDocument builds from a well-formed document: whitespace-only text
    between elements is left out, other text becomes text elements (a CDATA section one of its
    own), comments and processing instructions are skipped. What expat refuses as not well-formed
    is refused: a document type, an undefined entity, a '&' without its ';', a character reference
    to no character XML allows (zero, most control characters, surrogates, past U+10FFFF), text
    after the root element. Element and attribute names must be made of ASCII letters, digits and
    '_', '-', ':', '.', as every name the plug-in writes is.

    No state; any thread but the audio thread (it allocates). */
struct KovaXmlReader
{
    /** The document in the size bytes of UTF-8 text (leading white space skipped), or nullptr when
        it is not well-formed or passes one of limits (maxBytes is the caller's to check). */
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, const KovaTextGate::Limits& limits);
};
