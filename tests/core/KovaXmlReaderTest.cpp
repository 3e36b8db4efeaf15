#include <gtest/gtest.h>

#include "core/KovaXmlReader.h"
#include "support/CaseName.h"
#include "support/HostileText.h"

#include <functional>

namespace
{
    std::unique_ptr<juce::XmlElement> read (const std::string& text, const KovaTextGate::Limits& limits = {})
    {
        return KovaXmlReader::parse (text.data(), text.size(), limits);
    }

    struct DocumentCase
    {
        const char* name;
        std::string text;
    };

    struct SameTreeAsJuce : public ::testing::TestWithParam<DocumentCase> {};

    /** The states this plug-in has written (a version-1.0.24 project and a new one), as text. */
    std::string fixtureText (const char* fileName)
    {
        juce::MemoryBlock chunk;
        juce::File (KOVA_TEST_FIXTURES).getChildFile (fileName).loadFileAsData (chunk);
        const auto* bytes = static_cast<const char*> (chunk.getData());
        return std::string (bytes + 8, (size_t) juce::ByteOrder::littleEndianInt (bytes + 4)).c_str();
    }
}

// The readers' callers were written against the tree JUCE's own parser builds: on a well-formed
// document both must agree, element for element and text for text.
TEST_P (SameTreeAsJuce, OnAWellFormedDocument)
{
    const auto& text = GetParam().text;
    const auto expected = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    const auto ours = read (text);

    ASSERT_NE (expected, nullptr);
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->toString(), expected->toString());
    EXPECT_TRUE (ours->isEquivalentTo (expected.get(), false));
}

INSTANTIATE_TEST_SUITE_P (
    KovaXmlReader, SameTreeAsJuce,
    ::testing::Values (
        DocumentCase { "DeclarationAndCrLf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a x=\"1\">\r\n  <b y=\"2\"/>\r\n</a>\r\n" },
        DocumentCase { "EntitiesAndReferencesInAttributes",
                       "<a v=\"&amp;&lt;&gt;&quot;&apos; &#10;&#13;&#9; &#233;&#x1F3B9;\" w='\"'/>" },
        DocumentCase { "TextWithItsWhiteSpace", "<a> x &amp; y\r\nz </a>" },
        DocumentCase { "WhiteSpaceBetweenElementsLeftOut", "<a>\n  <b/>\n  <c>\n  </c>\n</a>" },
        DocumentCase { "CdataSectionsAsTextOfTheirOwn", "<a> <![CDATA[<b>&amp;]]>tail<![CDATA[]]></a>" },
        DocumentCase { "CommentsAndInstructionsSkipped", "<a>x <!-- c --> y<?pi data?><b/><!-- d --></a>" },
        DocumentCase { "MixedTextAndElements", "<a>one<b/>two<c>three</c></a>" },
        DocumentCase { "Version1_0_24State", fixtureText ("state-1.0.24.chunk") },
        DocumentCase { "DefaultState", fixtureText ("state-default.chunk") }),
    caseName);

TEST (KovaXmlReader, SkipsWhiteSpaceBeforeTheDeclaration)
{
    const auto document = read ("\r\n  <?xml version=\"1.0\"?><a x=\"1\"/>");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getIntAttribute ("x"), 1);
}

TEST (KovaXmlReader, RefusesEveryHostileDocument)
{
    for (const auto& c : HostileText::documents ("a"))
        EXPECT_EQ (read (c.text), nullptr) << c.name;
}

TEST (KovaXmlReader, RefusesWhatIsNotWellFormed)
{
    for (const auto* text : { "", "  ", "<a>", "<a></b>", "<a/>tail", "<a/><b/>", "<a x=1/>", "<a x=\"1\" x=\"2\"/>",
                              "<a>&unknown;</a>", "<a>&amp</a>", "<a x=\"<\"/>", "<a><b></a></b>", "text" })
        EXPECT_EQ (read (text), nullptr) << text;
}

TEST (KovaXmlReader, ReadsOnlyReferencesToCharactersXmlAllows)
{
    struct Reference { const char* text; juce::juce_wchar character; };

    for (const auto& r : { Reference { "&#9;", 9 }, Reference { "&#xA;", 10 }, Reference { "&#13;", 13 },
                           Reference { "&#xD7FF;", 0xd7ff }, Reference { "&#xE000;", 0xe000 },
                           Reference { "&#xFFFD;", 0xfffd }, Reference { "&#x10FFFF;", 0x10ffff } })
    {
        const auto document = read (std::string ("<a v=\"") + r.text + "\"/>");
        ASSERT_NE (document, nullptr) << r.text;
        EXPECT_EQ (document->getStringAttribute ("v")[0], r.character) << r.text;
    }

    for (const auto* text : { "&#0;", "&#1;", "&#x1F;", "&#xD800;", "&#xDFFF;", "&#xFFFE;", "&#xFFFF;",
                              "&#x110000;", "&#999999999999;", "&#;", "&#x;", "&#-1;" })
    {
        EXPECT_EQ (read (std::string ("<a v=\"") + text + "\"/>"), nullptr) << text;
        EXPECT_EQ (read (std::string ("<a>") + text + "</a>"), nullptr) << text;
    }
}

TEST (KovaXmlReader, TakesOnlyPlainAsciiNames)
{
    EXPECT_NE (read ("<a_1-b.c:d x_1-y.z:w=\"1\"/>"), nullptr);
    EXPECT_EQ (read ("<\xc3\xa9/>"), nullptr);
    EXPECT_EQ (read ("<a \xc3\xa9=\"1\"/>"), nullptr);
}

TEST (KovaXmlReader, EnforcesEachLimitWhileReading)
{
    using Limits = KovaTextGate::Limits;

    struct LimitCase
    {
        const char* name;
        std::function<void (Limits&)> set;
        std::string within, past;
    };

    const LimitCase cases[] = {
        { "depth", [] (Limits& l) { l.maxDepth = 2; }, "<a><b/><b/></a>", "<a><b><c/></b></a>" },
        { "elements", [] (Limits& l) { l.maxElements = 3; }, "<a><b/><b/></a>", "<a><b/><b/><b/></a>" },
        { "text elements count", [] (Limits& l) { l.maxElements = 3; }, "<a><b/>t</a>", "<a><b/>t<b/>u</a>" },
        { "attributes", [] (Limits& l) { l.maxAttributes = 3; }, "<a x=\"1\" y=\"2\"><b z=\"3\"/></a>",
          "<a x=\"1\" y=\"2\"><b z=\"3\" w=\"4\"/></a>" },
        { "attributes of one element", [] (Limits& l) { l.maxAttributesPerElement = 2; },
          "<a x=\"1\" y=\"2\"><b x=\"1\" y=\"2\"/></a>", "<a x=\"1\" y=\"2\" z=\"3\"/>" },
        { "distinct names", [] (Limits& l) { l.maxNames = 3; }, "<a x=\"1\"><b x=\"2\"/><a x=\"3\"/></a>",
          "<a x=\"1\"><b y=\"2\"/></a>" },
        { "name length", [] (Limits& l) { l.maxNameBytes = 4; }, "<abcd abcd=\"1\"/>", "<a abcde=\"1\"/>" },
        { "attribute length", [] (Limits& l) { l.maxTextBytes = 4; }, "<a x=\"&amp;234\"/>", "<a x=\"12345\"/>" },
        { "text length", [] (Limits& l) { l.maxTextBytes = 4; }, "<a>12<!-- -->34</a>", "<a>12<!-- -->345</a>" },
    };

    for (const auto& c : cases)
    {
        Limits limits;
        c.set (limits);
        EXPECT_NE (read (c.within, limits), nullptr) << c.name;
        EXPECT_EQ (read (c.past, limits), nullptr) << c.name;
    }
}
