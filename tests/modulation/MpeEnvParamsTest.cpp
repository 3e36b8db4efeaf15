/*
 * Checks how a curve table gets into MpeEnvParams, either as saved state text or as a float array,
 * and how it is then taken for playing. Both ways leave a pending table that takeCurveTable makes
 * current, and until then takenCurveTable keeps showing the previous one. The state text is built
 * here in the same form the class reads, so that single values or the text's count can be spoiled
 * on purpose.
 */
#include "modulation/MpeEnvParams.h"

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
constexpr int tableSize = MpeEnvParams::tableSize;

/** The state's form of a table: 1024 little-endian floats as memory-block base-64 text. */
juce::String encodeTable (const std::vector<float>& values)
{
    juce::MemoryOutputStream out;
    for (auto v : values)
        out.writeFloat (v);
    return out.getMemoryBlock().toBase64Encoding();
}

// Returns a copy, so the values stay put whatever is taken later. The check inside is an EXPECT
// because a gtest ASSERT cannot be used in a function that returns a value.
std::vector<float> takeTable (MpeEnvParams& env)
{
    EXPECT_TRUE (env.takeCurveTable());
    const auto& t = env.takenCurveTable();
    return { t.begin(), t.end() };
}

TEST (MpeEnvTable, StateTextIsReadLimitedToZeroOne)
{
    MpeEnvParams env;
    std::vector<float> values ((size_t) tableSize, 0.5f);
    // The values that are not finite become 0, while finite ones go to the nearest limit: 1.5
    // becomes 1 and -0.2 becomes 0, but infinity becomes 0 and not 1.
    values[0] = std::numeric_limits<float>::quiet_NaN();
    values[1] = 1.5f;
    values[2] = -0.2f;
    values[3] = std::numeric_limits<float>::infinity();
    values[1023] = 0.3f;

    env.loadCurveTableText (encodeTable (values));

    EXPECT_TRUE (env.hasNewTable());
    const auto t = takeTable (env);
    EXPECT_EQ (t[0], 0.0f);
    EXPECT_EQ (t[1], 1.0f);
    EXPECT_EQ (t[2], 0.0f);
    EXPECT_EQ (t[3], 0.0f);
    EXPECT_EQ (t[4], 0.5f);
    EXPECT_EQ (t[1023], 0.3f);
    EXPECT_FALSE (env.hasNewTable());

    // The saved table holds the limited values too, so a state written from it carries 1 where the
    // text said 1.5. The size is asserted first because the last index read below is 1023.
    const auto saved = env.getSavedTable();
    ASSERT_EQ (saved.size(), tableSize);
    EXPECT_EQ (saved[1], 1.0f);
    EXPECT_EQ (saved[1023], 0.3f);
}

/** A text the table must refuse, named short: the texts run to 6,000 characters. */
struct BadText
{
    const char* name;
    juce::String text;
};

void PrintTo (const BadText& c, std::ostream* os) { *os << c.name; }

class MpeEnvBadTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P (MpeEnvBadTextTest, ChangesNothing)
{
    MpeEnvParams env;
    std::vector<float> values ((size_t) tableSize, 0.25f);
    env.loadCurveTableText (encodeTable (values));
    // Taking the good table clears the pending flag. Without this, hasNewTable would still be true
    // from the first load and could not show that the bad text was refused.
    takeTable (env);

    env.loadCurveTableText (GetParam().text);

    EXPECT_FALSE (env.hasNewTable());
    EXPECT_EQ (env.getSavedTable()[100], 0.25f);
}

// Builds the layout JUCE uses for a memory block: byte count, dot, characters. A table is 1024 x 4
// = 4096 bytes, which at 6 bits a character needs 5462 characters, so 6000 are enough and the
// count remains the fault under test.
juce::String withCount (const juce::String& count, int numChars)
{
    return count + "." + juce::String::repeatedString ("A", numChars);
}

INSTANTIATE_TEST_SUITE_P (
    Texts, MpeEnvBadTextTest,
    ::testing::Values (BadText { "Empty", {} }, BadText { "Garbage", "garbage" }, BadText { "CountOnly", "4096" },
                       BadText { "CountAndDotOnly", "4096." }, BadText { "NegativeCount", withCount ("-1", 6000) },
                       BadText { "CountOneShort", withCount ("4095", 6000) },
                       BadText { "CountOneOver", withCount ("4097", 6000) },
                       BadText { "HugeCount", withCount ("999999999999", 6000) },
                       BadText { "SignedCount", withCount ("+4096", 6000) },
                       BadText { "DataTooShort", withCount ("4096", 100) },
                       BadText { "NoCount", withCount ("", 6000) },
                       BadText { "NoDot", juce::String::repeatedString ("A", 6000) }),
    caseName);

TEST (MpeEnvTable, ATableIsTakenOnceAndHoldsUntilTheNextTake)
{
    MpeEnvParams env;
    EXPECT_FALSE (env.takeCurveTable()); // nothing handed over: the zeros of the start play
    EXPECT_EQ (env.takenCurveTable()[3], 0.0f);

    std::vector<float> values ((size_t) tableSize, 0.5f);
    values[3] = 0.75f;
    env.handOverTable (values.data(), tableSize);
    EXPECT_EQ (env.takenCurveTable()[3], 0.0f) << "a table handed over plays only once taken";

    EXPECT_TRUE (env.takeCurveTable());
    EXPECT_EQ (env.takenCurveTable()[3], 0.75f);

    values[3] = 0.25f;
    env.handOverTable (values.data(), tableSize);
    EXPECT_EQ (env.takenCurveTable()[3], 0.75f);
    EXPECT_TRUE (env.takeCurveTable());
    EXPECT_FALSE (env.takeCurveTable()); // nothing new
    EXPECT_EQ (env.takenCurveTable()[3], 0.25f);
}

TEST (MpeEnvTable, ShortHandOverKeepsTheRestAndNullIsIgnored)
{
    MpeEnvParams env;
    const std::vector<float> ones ((size_t) tableSize, 1.0f);
    const std::vector<float> halves (10, 0.5f);

    env.handOverTable (ones.data(), tableSize);
    // No take comes between the hand-overs, so this one overwrites the first ten values of the
    // pending table: index 9 reads 0.5 and index 10 still 1. The null pointer that follows comes
    // with a full count and must not disturb either.
    env.handOverTable (halves.data(), (int) halves.size());
    env.handOverTable (nullptr, tableSize);

    const auto t = takeTable (env);
    EXPECT_EQ (t[9], 0.5f);
    EXPECT_EQ (t[10], 1.0f);
}

} // namespace
