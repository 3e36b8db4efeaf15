#pragma once

#include "core/KovaTextGate.h"

class KovaXmlNames;

/** Reads XML text into a juce::XmlElement tree with expat, a parser made for untrusted input: it
    keeps its own stack of open elements rather than recursing on the input, and its time grows
    linearly with the text. The limits are enforced here, in expat's callbacks, while the document
    is read: the first element, attribute, name or text past a limit stops the parser, so a refused
    document costs no more than the text read up to that point.

    The tree is the one juce::XmlDocument builds from a well-formed document: whitespace-only text
    between elements is left out, other text becomes text elements (a CDATA section one of its
    own), comments and processing instructions are skipped. What expat refuses as not well-formed
    is refused: a document type, an undefined entity, a '&' without its ';', a character reference
    after the root element. A character reference to no character XML allows (zero, most control
    characters, surrogates, U+FFFE and U+FFFF, past U+10FFFF), which JUCE's writer made of such a
    character in a text, reads as U+FFFD.

    Only names the plug-in writes are handed on: an element or attribute whose name is not in the
    names given is dropped, an element with all it holds. A document whose root is dropped is
    refused.

    No state; any thread but the audio thread (it allocates). */
struct KovaXmlReader
{
    /** The document in the size bytes of UTF-8 text (leading white space skipped), holding only
        names of names, or nullptr when it is not well-formed, passes one of limits (maxBytes is
        the caller's to check) or its root's name is not one of names. Never throws: memory
        running out refuses the document. */
    static std::unique_ptr<juce::XmlElement> parse (const char* utf8, size_t size, const KovaXmlNames& names,
                                                    const KovaTextGate::Limits& limits) noexcept;
};
