/*
 * Checks the gate that text passes on its way in: bytes must be strict UTF-8, XML must stay within
 * limits, and files must be regular and no larger than a cap. The tests go from the byte check
 * through parsing and decoding to file reading. A refusal shows as false, a null tree or an empty
 * optional, so callers have to test the result before using it.
 */
#include <gtest/gtest.h>

#include "core/KovaTextGate.h"
#include "core/KovaXmlNames.h"
#include "support/HostileText.h"
#include "support/ScratchFolder.h"
#include "support/Watchdog.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace
{
    struct Utf8Case
    {
        const char* name;
        std::string bytes;
        bool valid;
    };

    // GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its
    // name instead of a dump of its bytes.
    void PrintTo (const Utf8Case& c, std::ostream* os) { *os << c.name; }

    struct StrictUtf8 : public ::testing::TestWithParam<Utf8Case> {};
}

TEST_P (StrictUtf8, AcceptsOnlyShortestFormsOfRealCodePoints)
{
    const auto& c = GetParam();
    EXPECT_EQ (KovaTextGate::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.valid);
}

// Valid and invalid cases sit on both sides of each boundary. An overlong form spends more bytes
// than its value needs: C0 BC carries 0x3C, '<', which fits in one byte. ZeroByte passes its
// length of 3, since a plain literal would end at the zero and leave a valid "a".
INSTANTIATE_TEST_SUITE_P (
    KovaTextGate, StrictUtf8,
    ::testing::Values (
        Utf8Case { "Ascii", "<a x=\"1\"/>", true },
        Utf8Case { "TwoBytes", "\xc3\xa9", true },
        Utf8Case { "ThreeBytes", "\xe2\x82\xac", true },
        Utf8Case { "LastBeforeSurrogates", "\xed\x9f\xbf", true },
        Utf8Case { "FirstAfterSurrogates", "\xee\x80\x80", true },
        Utf8Case { "FourBytes", "\xf0\x9f\x8e\xb9", true },
        Utf8Case { "HighestCodePoint", "\xf4\x8f\xbf\xbf", true },
        Utf8Case { "OverlongLessTwoBytes", "\xc0\xbc", false },
        Utf8Case { "OverlongC1", "\xc1\xbf", false },
        Utf8Case { "OverlongThreeBytes", "\xe0\x80\xbc", false },
        Utf8Case { "OverlongFourBytes", "\xf0\x80\x80\xbc", false },
        Utf8Case { "HighSurrogate", "\xed\xa0\x80", false },
        Utf8Case { "LowSurrogate", "\xed\xbf\xbf", false },
        Utf8Case { "PastU10FFFF", "\xf4\x90\x80\x80", false },
        Utf8Case { "LeadF5", "\xf5\x80\x80\x80", false },
        Utf8Case { "LoneContinuation", "a\x80", false },
        Utf8Case { "CutOffSequence", "a\xe2\x82", false },
        Utf8Case { "MissingContinuation", "\xe2\x28\xa1", false },
        Utf8Case { "ZeroByte", std::string ("a\0b", 3), false }));

TEST (KovaTextGate, RefusesWhatTheParserWouldReadAsMarkupTheScanCannotSee)
{
    const KovaXmlNames names { "a", "x" };
    const auto parse = [&names] (const std::string& bytes)
    {
        // As a clipboard or a file reader would build it: the bytes as they are.
        return KovaTextGate::parseXml (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), names);
    };

    EXPECT_EQ (parse (HostileText::overlongNesting ("a", 100000)), nullptr);
    EXPECT_EQ (parse (HostileText::encodedSurrogate ("a")), nullptr);
    // The default maxElements, passed as the count, already gives a refused document; the 1000
    // below shows that a large count alone is no reason to refuse.
    EXPECT_EQ (parse (HostileText::manyElements ("a", KovaTextGate::Limits().maxElements)), nullptr);
    EXPECT_NE (parse (HostileText::manyElements ("a", 1000)), nullptr);

    KovaTextGate::Limits small;
    // The first document has 19 bytes and is refused, the second has 14 and is read. The cap
    // counts the whole text with its markup, not just the attribute value.
    small.maxBytes = 16;
    EXPECT_EQ (KovaTextGate::parseXml ("<a x=\"0123456789\"/>", names, small), nullptr);
    EXPECT_NE (KovaTextGate::parseXml ("<a x=\"01234\"/>", names, small), nullptr);
}

TEST (KovaTextGate, DecodesStrictUtf8AfterAByteOrderMark)
{
    const std::string marked = "\xef\xbb\xbf<a/>";
    EXPECT_EQ (KovaTextGate::decodeUtf8 (marked.data(), marked.size()), juce::String ("<a/>"));
    EXPECT_FALSE (KovaTextGate::decodeUtf8 (HostileText::overlongLess.data(), HostileText::overlongLess.size()));
    // No bytes give no value, which a caller can tell apart from an empty string.
    EXPECT_FALSE (KovaTextGate::decodeUtf8 ("", 0));
}

TEST (KovaTextGate, ReadsOnlyRegularFilesWithinTheCapWithoutBlocking)
{
    const ScratchFolder scratch;
    const auto folder = scratch.getFolder();
    const auto plain = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (plain.replaceWithText ("0123456789"));

    // The cap is inclusive: ten bytes pass a cap of 10. With a cap of 9 the file is refused whole
    // rather than cut short; only readRegularFileStart returns a leading part.
    EXPECT_EQ (KovaTextGate::readRegularFile (plain, 10)->toString(), "0123456789");
    EXPECT_FALSE (KovaTextGate::readRegularFile (plain, 9));
    EXPECT_EQ (KovaTextGate::readRegularFileStart (plain, 4)->toString(), "0123");
    EXPECT_FALSE (KovaTextGate::readRegularFile (folder, 1 << 20));
    EXPECT_FALSE (KovaTextGate::readRegularFile (folder.getChildFile ("missing"), 1 << 20));
    EXPECT_FALSE (KovaTextGate::readRegularFile (juce::File ("/dev/zero"), 1 << 20));
    EXPECT_FALSE (KovaTextGate::isRegularFile (juce::File ("/dev/zero")));

    const auto fifo = folder.getChildFile ("fifo");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (KovaTextGate::isRegularFile (fifo));

    // Opening a FIFO for reading normally waits for a writer, and none exists here, so the read
    // runs under a ten-second limit. The outer optional tells whether it finished in time, the
    // inner bool whether it returned data.
    const auto read = resultWithin (std::chrono::seconds (10), [fifo] { return KovaTextGate::readRegularFile (fifo, 1 << 20).has_value(); });
    ASSERT_TRUE (read.has_value()) << "blocked on a FIFO";
    EXPECT_FALSE (*read);
}
