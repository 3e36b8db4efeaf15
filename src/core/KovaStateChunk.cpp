#include "core/KovaStateChunk.h"

#include <cstring>

namespace
{
    constexpr int headerSize = 8;

    bool startsWith (const char* p, const char* prefix) noexcept
    {
        return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
    }

    /** The first character after terminator, or the end of the text when it never comes. */
    const char* skipPast (const char* p, const char* terminator) noexcept
    {
        const auto* found = std::strstr (p, terminator);
        return found != nullptr ? found + std::strlen (terminator) : p + std::strlen (p);
    }

    /** Skips an opening tag from its '<'; reports whether it closes itself ("<a/>"). */
    const char* skipOpeningTag (const char* p, bool& selfClosing) noexcept
    {
        char quote = 0, previous = 0;

        for (++p; *p != 0 && (quote != 0 || *p != '>'); ++p)
        {
            if (quote != 0)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
            {
                quote = *p;
            }

            previous = *p;
        }

        selfClosing = previous == '/';
        return *p != 0 ? p + 1 : p;
    }

    /** True when "<?" appears anywhere but as the declaration that opens the text. */
    bool hasInstructionAfterDeclaration (const char* p) noexcept
    {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;

        if (startsWith (p, "<?"))
            p += 2;

        return std::strstr (p, "<?") != nullptr;
    }
}

bool KovaStateChunk::isNestingWithin (const char* p, int maxDepth) noexcept
{
    int depth = 0;

    while (*p != 0)
    {
        if (*p != '<')
            ++p;
        else if (startsWith (p, "<!--"))
            p = skipPast (p + 4, "-->");
        else if (startsWith (p, "<![CDATA["))
            p = skipPast (p + 9, "]]>");
        else if (startsWith (p, "<?"))
            p = skipPast (p + 2, "?>");
        else if (startsWith (p, "<!"))
            p = skipPast (p + 2, ">");
        else if (startsWith (p, "</"))
        {
            depth = juce::jmax (0, depth - 1);
            p = skipPast (p + 2, ">");
        }
        else
        {
            bool selfClosing = false;
            p = skipOpeningTag (p, selfClosing);

            if (! selfClosing && ++depth > maxDepth)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::parseText (const juce::String& text)
{
    // The state never carries a document type; the framework expands its entities recursively.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};

    const auto* utf8 = text.toRawUTF8();

    // The framework's reader never returns from an instruction followed by text inside an
    // element. The state has no instruction but its declaration, and this refuses even one
    // hidden in a comment or an attribute, as the reader's idea of those can differ from ours.
    if (hasInstructionAfterDeclaration (utf8) || ! isNestingWithin (utf8, maxNestingDepth))
        return {};

    // The framework's reader takes a text cut off inside the root's opening tag for a whole
    // element with the attributes read so far; a whole document always ends with a tag.
    if (! text.trimEnd().endsWithChar ('>'))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> KovaStateChunk::unwrap (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto count = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (count <= 0)
        return {};

    // A zero-terminated copy: the framework's UTF-8 decoder reads past a sequence cut off at the
    // end of its buffer, and the text itself ends at the first zero byte.
    const auto length = (size_t) juce::jmin ((int) count, sizeInBytes - headerSize);
    juce::MemoryBlock copy (length + 1, true);
    copy.copyFrom (bytes + headerSize, 0, length);

    const auto* text = static_cast<const char*> (copy.getData());
    const auto textLength = (int) std::strlen (text);

    if (textLength == 0 || ! juce::CharPointer_UTF8::isValidString (text, textLength))
        return {};

    return parseText (juce::String::fromUTF8 (text, textLength));
}
