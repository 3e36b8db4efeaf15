#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <string_view>
#include <unordered_map>

/** The element and attribute names that one kind of document may hold: the names its writer
    writes, gathered from the tables and trees the writer itself uses.

    The XML reader hands on only these; any other name is dropped unread with what it carries.
    JUCE gives meaning to some names (an attribute "base64:x" is decoded as binary data, allocating
    whatever byte count the text states), and every new juce::Identifier stays in JUCE's global
    string pool, so that foreign names would make each later load slower. The identifiers are made
    once, when the set is built; looking a name up allocates nothing.
    Built on one thread, then read-only: any thread. */
class KovaXmlNames
{
public:
    KovaXmlNames() = default;
    KovaXmlNames (std::initializer_list<const char*> names);

    KovaXmlNames& add (const juce::Identifier& name);
    KovaXmlNames& add (const juce::StringArray& names);
    KovaXmlNames& add (const KovaXmlNames& other);

    /** Adds the type of tree and the names of its properties, and those of its children at every
        depth. */
    KovaXmlNames& addTree (const juce::ValueTree& tree);

    /** Adds the tag and attribute names of element and of its children at every depth: the
        names of a document as its writer made it. */
    KovaXmlNames& addElement (const juce::XmlElement& element);

    /** Adds prefix + n for every n from first to last. */
    KovaXmlNames& addNumbered (const juce::String& prefix, int first, int last);

    /** The identifier of the name in the UTF-8 text name, or nullptr when the set lacks it. */
    const juce::Identifier* find (std::string_view name) const noexcept;

    bool contains (const juce::Identifier& name) const noexcept;

    /** True when every tag and attribute name of element and its children is in the set. */
    bool holdsEveryNameOf (const juce::XmlElement& element) const;

private:
    // The keys view the text of the identifiers they map to, which the pool keeps alive.
    std::unordered_map<std::string_view, juce::Identifier> identifiers;
};
