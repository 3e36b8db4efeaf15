/*
 * Checks the XML reader against JUCE's own parser on well-formed documents, then on its own for
 * what it refuses, replaces, drops and limits. Nearly all documents go through the read helper,
 * which supplies a default name list and default limits; a test overrides only what it examines. A
 * refused document is a null tree, never a partial one, so the tests assert on the pointer before
 * looking inside.
 */
#include <gtest/gtest.h>

#include "core/KovaStateChunk.h"
#include "core/KovaXmlNames.h"
#include "core/KovaXmlReader.h"
#include "support/CaseName.h"
#include "support/HostileText.h"

#include <functional>

namespace
{
    /** The names of the documents below. */
    const KovaXmlNames testNames { "a", "b", "c", "v", "w", "x", "y", "z", "abcd" };

    std::unique_ptr<juce::XmlElement> read (const std::string& text, const KovaTextGate::Limits& limits = {},
                                            const KovaXmlNames& names = testNames)
    {
        return KovaXmlReader::parse (text.data(), text.size(), names, limits);
    }

    // Gives the default list the function-pointer form that DocumentCase::names needs, so plain
    // cases can leave that member out.
    const KovaXmlNames& getTestNames() { return testNames; }

    struct DocumentCase
    {
        const char* name;
        std::string text;
        // Made when the test runs, not when it is listed: the state's names take its tables.
        const KovaXmlNames& (*names)() = getTestNames;
    };

    struct SameTreeAsJuce : public ::testing::TestWithParam<DocumentCase> {};

    /** The states this plug-in has written (a version-1.0.24 project and a new one), as text. */
    std::string fixtureText (const char* fileName)
    {
        juce::MemoryBlock chunk;
        juce::File (KOVA_TEST_FIXTURES).getChildFile (fileName).loadFileAsData (chunk);
        // The text starts at byte 8, and its length is the little-endian 32-bit number at byte 4,
        // so a fixture needs at least these eight bytes. Going through c_str() ends the result at
        // the first zero byte, which keeps a stored terminator out of the parser's input.
        const auto* bytes = static_cast<const char*> (chunk.getData());
        return std::string (bytes + 8, (size_t) juce::ByteOrder::littleEndianInt (bytes + 4)).c_str();
    }
}

// The readers' callers were written against the tree JUCE's own parser builds: on a well-formed
// document both must agree, element for element and text for text.
// The states are read with the state's names: nothing this plug-in wrote is dropped.
TEST_P (SameTreeAsJuce, OnAWellFormedDocument)
{
    const auto& text = GetParam().text;
    const auto expected = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    const auto ours = read (text, {}, GetParam().names());

    ASSERT_NE (expected, nullptr);
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->toString(), expected->toString());
    // The false makes the order of attributes count, so a reader that kept the values but
    // reordered them would fail.
    EXPECT_TRUE (ours->isEquivalentTo (expected.get(), false));
}

// GoogleTest evaluates these values while registering the tests, so the fixture files are loaded
// before any test body runs. The state's names are passed as a function and not called here.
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
        DocumentCase { "Version1_0_24State", fixtureText ("state-1.0.24.chunk"), KovaStateChunk::documentNames },
        DocumentCase { "DefaultState", fixtureText ("state-default.chunk"), KovaStateChunk::documentNames }),
    caseName);

TEST (KovaXmlReader, SkipsWhiteSpaceBeforeTheDeclaration)
{
    // The XML standard allows a declaration only at the very start of a document; this reader also
    // takes one after line breaks and spaces.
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
    // Covers input with no root, with two roots or text around the root, wrong nesting, unquoted
    // or repeated attributes, and unknown or unterminated entities. Each must fail as a whole,
    // although many begin with a usable element.
    for (const auto* text : { "", "  ", "<a>", "<a></b>", "<a/>tail", "<a/><b/>", "<a x=1/>", "<a x=\"1\" x=\"2\"/>",
                              "<a>&unknown;</a>", "<a>&amp</a>", "<a x=\"<\"/>", "<a><b></a></b>", "text" })
        EXPECT_EQ (read (text), nullptr) << text;
}

TEST (KovaXmlReader, ReadsAReferenceToNoXmlCharacterAsTheReplacementCharacter)
{
    // Pairs a reference with the character it must read as. The values step over the borders of
    // the allowed ranges: D7FF and E000 stay, while D800 and 57343 (DFFF), the ends of the
    // surrogate range between them, become FFFD. The number 999999999999 does not fit 32 bits and
    // must not wrap round to some valid character, while leading zeros are no overflow: the long
    // form of 41 is still 'A'.
    struct Reference { const char* text; juce::juce_wchar character; };

    // JUCE's writer stored a control character, U+FFFE, U+FFFF or a lone surrogate as such a
    // reference: what earlier releases wrote reads with those characters replaced.
    for (const auto& r : { Reference { "&#9;", 9 }, Reference { "&#xA;", 10 }, Reference { "&#13;", 13 },
                           Reference { "&#xD7FF;", 0xd7ff }, Reference { "&#xE000;", 0xe000 },
                           Reference { "&#xFFFD;", 0xfffd }, Reference { "&#x10FFFF;", 0x10ffff },
                           Reference { "&#0;", 0xfffd }, Reference { "&#1;", 0xfffd }, Reference { "&#x1F;", 0xfffd },
                           Reference { "&#11;", 0xfffd }, Reference { "&#xD800;", 0xfffd }, Reference { "&#57343;", 0xfffd },
                           Reference { "&#xFFFE;", 0xfffd }, Reference { "&#65535;", 0xfffd },
                           Reference { "&#x110000;", 0xfffd }, Reference { "&#999999999999;", 0xfffd },
                           Reference { "&#x0000000000000000041;", 'A' } })
    {
        // Each reference is tried in an attribute and in element text. The x and y around it show
        // that no neighbouring character is lost, and the b element after it shows that reading
        // goes on.
        for (const auto& text : { std::string ("<a v=\"x") + r.text + "y\"><b w=\"1\"/></a>",
                                  std::string ("<a>x") + r.text + "y<b w=\"1\"/></a>" })
        {
            const auto document = read (text);
            ASSERT_NE (document, nullptr) << text;
            // In the second document the text is the first child of a, a text element of its own,
            // so the value is taken from there.
            const auto value = document->hasAttribute ("v") ? document->getStringAttribute ("v")
                                                            : document->getFirstChildElement()->getText();
            EXPECT_EQ (value, "x" + juce::String::charToString (r.character) + "y") << text;
            EXPECT_EQ (document->getChildByName ("b")->getIntAttribute ("w"), 1) << text;
        }
    }

    // Comments, CDATA sections and instructions hold no references: their text stays as it is.
    const auto cdata = read ("<a>&#1;<![CDATA[&#1;]]><!-- &#1; --><?p &#1;?></a>");
    ASSERT_NE (cdata, nullptr);
    // The CDATA section stays a separate child instead of joining the text before it, which is why
    // the literal reference is found at index 1.
    EXPECT_EQ (cdata->getChildElement (0)->getText(), juce::String::charToString (0xfffd));
    EXPECT_EQ (cdata->getChildElement (1)->getText(), "&#1;");

    // A reference that is malformed, rather than out of range, refuses the document: no digits, a
    // sign, a capital X, a missing semicolon or a hex digit in a decimal number.
    for (const auto* text : { "&#;", "&#x;", "&#-1;", "&#X41;", "&#1", "&#12a;" })
        EXPECT_EQ (read (std::string ("<a v=\"") + text + "\"/>"), nullptr) << text;
}

TEST (KovaXmlReader, HandsOnOnlyTheNamesItIsGiven)
{
    // Names are matched whole, prefix included, so base64:x, k:z and b:b are dropped although x, z
    // and b are listed. A dropped element takes its content with it: the b inside foreign does not
    // move up to a. Text in a kept element stays.
    const auto document = read ("<a x=\"1\" base64:x=\"-1.\" q=\"2\"><b y=\"3\"/><foreign y=\"4\"><b/></foreign>"
                                "<c xmlns:k=\"u\" k:z=\"5\" z=\"6\"/>t<b:b/></a>");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<a x=\"1\"><b y=\"3\"/><c z=\"6\"/>t</a>");

    // An unlisted root leaves nothing to return. In the next document the non-ASCII names are well
    // formed but unlisted, so they are dropped and the root is still read.
    EXPECT_EQ (read ("<foreign><a/></foreign>"), nullptr);
    EXPECT_NE (read ("<a \xc3\xa9=\"1\"><\xc3\xa9/></a>"), nullptr);
}

TEST (KovaXmlReader, EnforcesEachLimitWhileReading)
{
    using Limits = KovaTextGate::Limits;

    struct LimitCase
    {
        const char* name;
        // Lowers a single limit on a default set, so a refusal can be traced to that limit.
        std::function<void (Limits&)> set;
        std::string within, past;
    };

    // The root counts towards depth and elements: with maxElements at 3, a and two b pass and a
    // third b fails. Dropped names count too, so the filter cannot hide a document's size. Text is
    // measured after decoding, so "&amp;234" is 4 bytes, and it adds up across a comment: 12 and
    // 34 fit in 4, 12 and 345 do not.
    const LimitCase cases[] = {
        { "depth", [] (Limits& l) { l.maxDepth = 2; }, "<a><b/><b/></a>", "<a><b><c/></b></a>" },
        { "elements", [] (Limits& l) { l.maxElements = 3; }, "<a><b/><b/></a>", "<a><b/><b/><b/></a>" },
        { "text elements count", [] (Limits& l) { l.maxElements = 3; }, "<a><b/>t</a>", "<a><b/>t<b/>u</a>" },
        { "attributes", [] (Limits& l) { l.maxAttributes = 3; }, "<a x=\"1\" y=\"2\"><b z=\"3\"/></a>",
          "<a x=\"1\" y=\"2\"><b z=\"3\" w=\"4\"/></a>" },
        { "attributes of one element", [] (Limits& l) { l.maxAttributesPerElement = 2; },
          "<a x=\"1\" y=\"2\"><b x=\"1\" y=\"2\"/></a>", "<a x=\"1\" y=\"2\" z=\"3\"/>" },
        { "depth of what is dropped", [] (Limits& l) { l.maxDepth = 2; }, "<a><q/></a>", "<a><q><q/></q></a>" },
        { "elements dropped", [] (Limits& l) { l.maxElements = 2; }, "<a><q/></a>", "<a><q/><q/></a>" },
        { "attributes dropped", [] (Limits& l) { l.maxAttributesPerElement = 2; }, "<a q=\"1\" r=\"2\"/>",
          "<a><q q=\"1\" r=\"2\" s=\"3\"/></a>" },
        { "name length", [] (Limits& l) { l.maxNameBytes = 4; }, "<abcd abcd=\"1\"/>", "<a qqqqq=\"1\"/>" },
        { "attribute length", [] (Limits& l) { l.maxTextBytes = 4; }, "<a x=\"&amp;234\"/>", "<a x=\"12345\"/>" },
        { "text length", [] (Limits& l) { l.maxTextBytes = 4; }, "<a>12<!-- -->34</a>", "<a>12<!-- -->345</a>" },
    };

    for (const auto& c : cases)
    {
        // Made anew for each case; a shared object would carry the earlier lowered limits along,
        // and a later document could then fail for the wrong reason.
        Limits limits;
        c.set (limits);
        // Reading the first document shows that the limit itself is still allowed, so the refusal
        // below comes from going past it and not from the form of the document.
        EXPECT_NE (read (c.within, limits), nullptr) << c.name;
        EXPECT_EQ (read (c.past, limits), nullptr) << c.name;
    }
}
