#pragma once

#include <juce_core/juce_core.h>

/** Reads the effect texts that are a fixed-length tag followed by integer tokens split at white
    space ("MIDIFX:20 10 40", "SCALE:0 1 2 ..."). Each caller limits the values it stores. */
namespace TokenText
{
    using Pointer = juce::String::CharPointerType;

    inline bool isSeparator (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }

    /** The text after its first tagLength characters, which are skipped whatever they hold. */
    inline Pointer afterTag (const juce::String& text, int tagLength) noexcept
    {
        auto p = text.getCharPointer();

        for (int i = 0; i < tagLength && ! p.isEmpty(); ++i)
            ++p;

        return p;
    }

    /** The leading integer of [p, end): white space, an optional '+' or '-', then the digits
        (0 without digits, so a word reads as 0). It saturates at +-100000 instead of wrapping.
        The rack engine and the rack panel both read the order text with it, so that the panel
        always shows the order the engine runs. */
    inline int readLeadingInt (Pointer p, Pointer end) noexcept
    {
        static constexpr int saturation = 100000;

        while (p != end && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        const auto negative = (p != end && *p == '-');

        if (p != end && (*p == '-' || *p == '+'))
            ++p;

        auto magnitude = 0;

        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            magnitude = juce::jmin (saturation, magnitude * 10 + (int) (*p - '0'));

        return negative ? -magnitude : magnitude;
    }

    /** Hands store the value of each token from p on, at most maxTokens of them. Every single
        separator ends a token, so adjacent separators, and one at the end, make empty tokens
        (read as 0), as a token split would. */
    template <typename Store>
    void readTokens (Pointer p, int maxTokens, Store&& store)
    {
        for (int i = 0; i < maxTokens; ++i)
        {
            const auto tokenStart = p;

            while (! p.isEmpty() && ! isSeparator (*p))
                ++p;

            store (readLeadingInt (tokenStart, p));

            if (p.isEmpty())
                break;

            ++p;
        }
    }
} // namespace TokenText
