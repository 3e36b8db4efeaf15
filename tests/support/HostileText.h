#pragma once

#include <string>
#include <vector>

/** Texts crafted against XML readers, for the readers' tests: forms that JUCE's decoder and parser
    read differently from a byte scan, and markup hidden from a scan behind comments, CDATA
    sections and references, which a parser that recursed on its input would descend into. */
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

    inline std::string repeated (const std::string& text, int count)
    {
        std::string result;
        result.reserve (text.size() * (size_t) count);

        for (int i = 0; i < count; ++i)
            result += text;

        return result;
    }

    struct Case
    {
        const char* name;
        std::string text;
    };

    /** Every hostile document of this file with root as its root element's name: each must be
        refused, quickly, by every reader. */
    inline std::vector<Case> documents (const std::string& root)
    {
        const auto open = "<" + root + ">";
        const auto close = "</" + root + ">";
        const auto nesting = repeated ("<a>", 50000);

        return {
            { "overlong nesting", overlongNesting (root, 100000) },
            { "encoded surrogate", encodedSurrogate (root) },
            { "25000 elements", manyElements (root, 25000) },
            { "unknown entity running over a comment", open + "&q<!--;" + nesting + "-->" + close },
            { "unknown entity running over CDATA", open + "&q<![CDATA[;" + nesting + "]]>" + close },
            { "comment between attributes holding a quote", "<" + root + " <!-- \" -->>" + nesting + "\">" + close },
            { "decimal reference eating a comment", open + "&#1<!--aaaaaaaa" + nesting + close },
            { "hex reference ending at a comment", open + "&#x<!--" + nesting + close },
            { "hidden elements", open + "&q<!--;" + repeated ("<a/>", 100000) + "-->" + close },
            { "hidden attributes", "<" + root + " <!-- \" -->" + repeated (" a=\"1\"", 150000) + " \">" + close },
            { "ampersands without a semicolon", open + repeated ("&", 320000) + close },
            { "surrogate reference", "<" + root + " presetName=\"&#xD800;\"/>" },
            { "reference past U+10FFFF", "<" + root + " presetName=\"&#x110000;\"/>" },
            { "reference past 32 bits", "<" + root + " presetName=\"&#999999999999;\"/>" },
            { "reference to zero", "<" + root + " presetName=\"&#0;\"/>" },
            { "document type with an entity", "<!DOCTYPE " + root + " [<!ENTITY e \"x\">]><" + root + " presetName=\"&e;\"/>" }
        };
    }
}
