/*
 * Collects names into a hash map from UTF-8 text to identifier, then answers lookups against it.
 * Every adder, the constructor included, ends in the add that takes one identifier, so its
 * handling of invalid and repeated names holds for all sources. On the query side,
 * holdsEveryNameOf walks an element tree through contains, which relies on find.
 */
#include "core/KovaXmlNames.h"

namespace
{
    std::string_view textOf (const juce::Identifier& name) noexcept
    {
        // The view points at the identifier's own characters; the temporary String only supplies
        // the length, in bytes rather than characters ("é" counts 2).
        return { name.getCharPointer().getAddress(), name.toString().getNumBytesAsUTF8() };
    }
}

KovaXmlNames::KovaXmlNames (std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        add (juce::Identifier (name));
}

KovaXmlNames& KovaXmlNames::add (const juce::Identifier& name)
{
    // emplace leaves an existing entry alone, so sources may overlap and come in any order.
    if (name.isValid())
        identifiers.emplace (textOf (name), name);

    return *this;
}

KovaXmlNames& KovaXmlNames::add (const juce::StringArray& names)
{
    for (const auto& name : names)
        if (name.isNotEmpty())
            add (juce::Identifier (name));

    return *this;
}

KovaXmlNames& KovaXmlNames::add (const KovaXmlNames& other)
{
    for (const auto& entry : other.identifiers)
        add (entry.second);

    return *this;
}

KovaXmlNames& KovaXmlNames::addTree (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return *this;

    add (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
        add (tree.getPropertyName (i));

    for (const auto& child : tree)
        addTree (child);

    return *this;
}

KovaXmlNames& KovaXmlNames::addElement (const juce::XmlElement& element)
{
    // A text element is skipped because its tag is empty, but recursion still runs.
    if (! element.isTextElement())
    {
        add (juce::Identifier (element.getTagName()));

        for (int i = 0; i < element.getNumAttributes(); ++i)
            add (juce::Identifier (element.getAttributeName (i)));
    }

    for (const auto* child : element.getChildIterator())
        addElement (*child);

    return *this;
}

KovaXmlNames& KovaXmlNames::addNumbered (const juce::String& prefix, int first, int last)
{
    // With first 1 and last 3, prefix "x" gives x1, x2 and x3; first above last adds nothing.
    for (int n = first; n <= last; ++n)
        add (juce::Identifier (prefix + juce::String (n)));

    return *this;
}

const juce::Identifier* KovaXmlNames::find (std::string_view name) const noexcept
{
    const auto found = identifiers.find (name);
    // The pointer is into the map's node, so later additions leave it valid, but it must not
    // outlive the set.
    return found != identifiers.end() ? &found->second : nullptr;
}

bool KovaXmlNames::contains (const juce::Identifier& name) const noexcept
{
    return name.isValid() && find (textOf (name)) != nullptr;
}

bool KovaXmlNames::holdsEveryNameOf (const juce::XmlElement& element) const
{
    // A text element has no name of its own, only JUCE's attribute for its text.
    if (element.isTextElement())
        return true;

    if (! contains (element.getTagName()))
        return false;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! contains (element.getAttributeName (i)))
            return false;

    for (const auto* child : element.getChildIterator())
        if (! holdsEveryNameOf (*child))
            return false;

    return true;
}
