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
            { "document type with an entity", "<!DOCTYPE " + root + " [<!ENTITY e \"x\">]><" + root + " presetName=\"&e;\"/>" }
        };
    }

    /** Names to which JUCE gives a meaning, under root and one level down (attribute is one of
        the root's own, kept beside them): "base64:" makes JUCE decode binary data and allocate
        the byte count the value states (-1 throws std::bad_alloc, 100000000 takes seconds), and
        "xmlns:" and other prefixed names mean nothing to us. A reader drops each such name and
        keeps the rest of the document. */
    inline std::vector<Case> meaningfulNames (const std::string& root, const std::string& attribute,
                                              const std::string& child)
    {
        const auto own = " " + attribute + "=\"1\"";
        std::vector<Case> cases;

        for (const auto* count : { "-1", "4294967295", "100000000", "18446744073709551615" })
        {
            const auto base64 = std::string (" base64:a=\"") + count + ".\"";
            cases.push_back ({ "base64 count on the root", "<" + root + own + base64 + "/>" });
            cases.push_back ({ "base64 count on a child", "<" + root + own + "><" + child + base64 + "/></" + root + ">" });
        }

        cases.push_back ({ "base64 twin of our own name", "<" + root + own + " base64:" + attribute + "=\"-1.\"/>" });
        cases.push_back ({ "namespace declaration", "<" + root + own + " xmlns:k=\"urn:x\" k:a=\"1\"/>" });
        cases.push_back ({ "foreign element holding ours", "<" + root + own + "><foreign><" + child + "/></foreign></" + root + ">" });
        return cases;
    }

    /** A document of names never seen before: count elements under root, each with a name and an
        attribute name of its own made from seed. */
    inline std::string freshNames (const std::string& root, int count, int seed)
    {
        std::string text = "<" + root + ">";

        for (int i = 0; i < count; ++i)
        {
            const auto name = "n" + std::to_string (seed) + "_" + std::to_string (i);
            text += "<" + name + " " + name + "a=\"1\"/>";
        }

        return text + "</" + root + ">";
    }
}
