/*
 * Makes text, XML and value trees fit to be stored by replacing characters and leaving out what
 * exceeds the given limits. A per-character test underlies all of it, and each replacement is one
 * for one, so a text keeps its length. Trees are copied recursively into new ones, while XML
 * elements are changed in place.
 */
#include "core/StateBounds.h"

#include <optional>

namespace
{
    // The gaps between the ranges are the surrogates, D800 to DFFF, and the code points FFFE and
    // FFFF.
    bool isWritable (juce::juce_wchar c) noexcept
    {
        return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0xd800)
            || (c >= 0xe000 && c < 0xfffe) || (c >= 0x10000 && c <= 0x10ffff);
    }

    bool isAllWritable (const juce::String& text) noexcept
    {
        for (const auto c : text)
            if (! isWritable (c))
                return false;

        return true;
    }

    /** The property's value within the bounds, or nothing when it is too long to keep. */
    std::optional<juce::var> boundedValue (const juce::var& value, int maxTextLength)
    {
        if (const auto* block = value.getBinaryData())
            return block->getSize() <= (size_t) maxTextLength ? std::optional<juce::var> (value) : std::nullopt;

        // Numbers, flags and void values pass unchanged; objects, arrays and methods are left out
        // whatever they hold.
        if (! value.isString())
            return value.isObject() || value.isArray() || value.isMethod() ? std::nullopt : std::optional<juce::var> (value);

        const auto text = value.toString();
        return text.length() <= maxTextLength ? std::optional<juce::var> (StateBounds::writableText (text)) : std::nullopt;
    }

    void copyWithin (const juce::ValueTree& source, juce::ValueTree& dest, const StateBounds::TreeBounds& bounds, int depth)
    {
        // kept counts only copied properties, so a dropped one uses up no place: with
        // maxProperties 2 and the first of three too long, the second and third are kept.
        for (int i = 0, kept = 0; i < source.getNumProperties() && kept < bounds.maxProperties; ++i)
        {
            const auto name = source.getPropertyName (i);

            if (const auto value = boundedValue (source[name], bounds.maxTextLength))
            {
                dest.setProperty (name, *value, nullptr);
                ++kept;
            }
        }

        // depth is 1 at the root, so maxDepth 2 keeps the root and its children but no
        // grandchildren.
        if (depth >= bounds.maxDepth)
            return;

        for (int i = 0; i < juce::jmin (source.getNumChildren(), bounds.maxChildren); ++i)
        {
            const auto child = source.getChild (i);
            juce::ValueTree copy (child.getType());
            copyWithin (child, copy, bounds, depth + 1);
            dest.appendChild (copy, nullptr);
        }
    }
}

juce::String StateBounds::writableText (const juce::String& text)
{
    if (isAllWritable (text))
        return text;

    juce::String result;
    // The result can still grow past this: U+FFFD takes three bytes in UTF-8, a control character
    // one.
    result.preallocateBytes (text.getNumBytesAsUTF8() + 8);

    for (const auto c : text)
        result += isWritable (c) ? c : (juce::juce_wchar) 0xfffd;

    return result;
}

void StateBounds::makeWritable (juce::XmlElement& element)
{
    if (element.isTextElement())
    {
        if (! isAllWritable (element.getText()))
            element.setText (writableText (element.getText()));

        return;
    }

    // Each value is set under its existing name, so the count stays the same during the loop.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (const auto& value = element.getAttributeValue (i); ! isAllWritable (value))
            element.setAttribute (element.getAttributeName (i), writableText (value));

    for (auto* child : element.getChildIterator())
        makeWritable (*child);
}

// A text of exactly maxLength is kept; fallback is returned as given, without being made writable.
juce::String StateBounds::boundedText (const juce::String& text, int maxLength, const juce::String& fallback)
{
    return text.length() <= maxLength ? writableText (text) : fallback;
}

juce::ValueTree StateBounds::boundedTree (const juce::ValueTree& source, const TreeBounds& bounds)
{
    if (! source.isValid())
        return {};

    juce::ValueTree tree (source.getType());
    copyWithin (source, tree, bounds, 1);
    return tree;
}
