#pragma once

#include <string>

/** Texts that JUCE's decoder and parser read differently from a byte scan, for the readers' tests. */
namespace HostileText
{
    /** C0 BC: '<' in an overlong two-byte form, which the framework's decoder reads as '<'. */
    inline const std::string overlongLess = "\xc0\xbc";

    /** root wrapped around count elements opened with the overlong '<' and never closed: deep
        enough to exhaust the parser's stack when it takes them for elements. */
    inline std::string overlongNesting (const std::string& root, int count)
    {
        std::string text = "<" + root + ">";

        for (int i = 0; i < count; ++i)
            text += overlongLess + "a>";

        return text + "</" + root + ">";
    }

    /** A document whose attribute holds U+D800 encoded in UTF-8 (ED A0 80), which no text may hold. */
    inline std::string encodedSurrogate (const std::string& root)
    {
        return "<" + root + " presetName=\"\xed\xa0\x80\"/>";
    }

    /** A document with count empty children: more elements than any of ours has. */
    inline std::string manyElements (const std::string& root, int count)
    {
        std::string text = "<" + root + ">";

        for (int i = 0; i < count; ++i)
            text += "<a/>";

        return text + "</" + root + ">";
    }
}
