/*
 * Checks how a scale text becomes a map of twelve entries and how that map reaches the engine
 * side. The parameterised suite sends texts through setScaleText and compares the stored map, the
 * taken map and the remembered text. The other tests follow single hand-overs, including the route
 * through the value tree. A new model already has the identity map waiting, so a test either takes
 * it first or lets a newer map replace it before the first take.
 */
#include "midifx/MidiFxScaleData.h"

#include "support/OtherThreadLock.h"

#include <gtest/gtest.h>


namespace
{
using Map = MidiFxScaleData::ScaleMap;

constexpr Map identity { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };

struct ScaleTextCase
{
    const char* name;
    juce::String text;
    Map expected;
};

// gtest finds this overload through the argument's namespace, so it must stay beside
// ScaleTextCase. Without it a failure would show the bytes of the struct instead of the case's
// name.
void PrintTo (const ScaleTextCase& c, std::ostream* os) { *os << c.name; }

class ScaleTextTest : public ::testing::TestWithParam<ScaleTextCase> {};

TEST_P (ScaleTextTest, GivesTwelveEntriesInRange)
{
    const auto& c = GetParam();
    MidiFxScaleData model { juce::ValueTree ("scale") };
    Map taken {};
    // This empties the hand-over, so the second take below can succeed only through the new text.
    ASSERT_TRUE (model.tryTakeMap (taken)); // the identity map of the start

    model.setScaleText (c.text);

    EXPECT_EQ (model.getMap(), c.expected);
    // TagOnly and ShorterThanTag give the identity map once more, and the take must still succeed:
    // a changed text hands over a map even if no entry differs.
    ASSERT_TRUE (model.tryTakeMap (taken));
    EXPECT_EQ (taken, c.expected);
    // The text is remembered as given, out-of-range numbers included; it is not rebuilt from the
    // limited map.
    EXPECT_EQ (model.getScaleText(), c.text);
}

juce::String longDigitRun()
{
    juce::String s ("SCALE:");
    // The nines are one token, which saturates to 12. The 3 behind it must land in entry 1, which
    // shows that the long token was consumed whole.
    s << juce::String::repeatedString ("9", 200000) << " 3";
    return s;
}

// The cases fix these rules: the first six characters are skipped whatever they are, counted as
// characters and not as bytes; every single space, tab, CR or LF ends a token; a token without a
// leading integer counts as 0; numbers are limited to -1..12; entries without a token keep their
// own index. For example, 1 tab 2 CR LF 3 space space 4 gives the tokens 1, 2, empty, 3, empty, 4,
// and so the entries 1, 2, 0, 3, 0, 4, followed by 6 to 11.
INSTANTIATE_TEST_SUITE_P (
    Texts, ScaleTextTest,
    ::testing::Values (
        ScaleTextCase { "WellFormed", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", { { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 } } },
        ScaleTextCase { "MutedAndOctave", "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 12", { { 0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 12 } } },
        ScaleTextCase { "OutOfRangeLimited", "SCALE:-5 20 2 3 4 5 6 7 8 9 10 11", { { -1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "HugeNumbersSaturate", "SCALE:99999999999 -99999999999 4294967296 4294967295", { { 12, -1, 12, 12, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "TooFewKeepIdentityRest", "SCALE:3 3", { { 3, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "TooManyReadFirstTwelve", "SCALE:1 1 1 1 1 1 1 1 1 1 1 1 9 9 9", { { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } } },
        ScaleTextCase { "TagOnly", "SCALE:", identity },
        ScaleTextCase { "ShorterThanTag", "abc", identity },
        ScaleTextCase { "AnyTagIsSkipped", "XXXXXX5 4", { { 5, 4, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "Garbage", "hello world, no numbers", { { 0, 0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "LeadingIntegerOfToken", "SCALE:12abc x7 -0 - 3.9", { { 12, 0, 0, 0, 3, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "AllSeparatorsAndEmptyTokens", "SCALE:1\t2\r\n3  4", { { 1, 2, 0, 3, 0, 4, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "TrailingSeparator", "SCALE:7 ", { { 7, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "NonAsciiTagAndDigits", juce::String (juce::CharPointer_UTF8 ("\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc3\xa9\xc3\xa8" "1 \xd9\xa3 2")), { { 1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } },
        ScaleTextCase { "VeryLongToken", longDigitRun(), { { 12, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } } }));

//==============================================================================
TEST (ScaleMapHandOver, StartsWithTheIdentityMapWaiting)
{
    MidiFxScaleData model { juce::ValueTree ("scale") };
    // All zeros differ from the identity map, so the comparison below holds only if the take
    // writes its argument.
    Map engineMap {};

    EXPECT_EQ (model.getScaleText(), MidiFxScaleData::defaultScaleText);
    EXPECT_TRUE (model.isMapWaiting());
    ASSERT_TRUE (model.tryTakeMap (engineMap));
    EXPECT_EQ (engineMap, identity);
    EXPECT_FALSE (model.isMapWaiting());
    EXPECT_FALSE (model.tryTakeMap (engineMap)); // nothing new
}

TEST (ScaleMapHandOver, SameTextChangesNothingAndEmptyTextKeepsTheMap)
{
    MidiFxScaleData model { juce::ValueTree ("scale") };
    Map engineMap {};
    const juce::String text ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");

    model.setScaleText (text);
    ASSERT_TRUE (model.tryTakeMap (engineMap));

    // An equal text is not a change, so no second map is handed over.
    model.setScaleText (text);
    EXPECT_FALSE (model.isMapWaiting());

    // The empty text differs from a bare tag: "SCALE:" gives the identity map, while this one
    // leaves the map as it is and hands nothing over.
    model.setScaleText ({});
    EXPECT_FALSE (model.isMapWaiting());
    EXPECT_EQ (model.getScaleText(), juce::String());
    EXPECT_EQ (model.getMap(), engineMap);

    // The remembered text is now empty, so the same text again is a change.
    model.setScaleText (text);
    EXPECT_TRUE (model.isMapWaiting());
}

TEST (ScaleMapHandOver, ABusyModelLockDoesNotHoldTheMapBack)
{
    MidiFxScaleData model { juce::ValueTree ("scale") };
    // The start map has not been taken yet. The new one replaces it, so a single take gives the
    // descending map.
    model.setScaleText ("SCALE:11 10 9 8 7 6 5 4 3 2 1 0");
    Map engineMap = identity;

    // The guard stays in scope until the end of the test, so the take must work without waiting
    // for model.lock.
    const OtherThreadLock busy (model.lock);
    EXPECT_TRUE (model.tryTakeMap (engineMap));
    EXPECT_EQ (engineMap, (Map { { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } }));
}

TEST (ScaleMapHandOver, TheScaleTreesMapPropertyReachesTheModel)
{
    juce::ValueTree tree ("scale");
    MidiFxScaleData model { tree };

    // A juce::ValueTree is a handle to shared data, so a change made through the local tree is
    // seen by the model's handle too.
    tree.setProperty ("scale_map", "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 11", nullptr);
    EXPECT_EQ (model.getMap(), (Map { { 0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11 } }));

    // Any other property of the tree is not a scale text.
    tree.setProperty ("label", "SCALE:5 5 5 5 5 5 5 5 5 5 5 5", nullptr);
    EXPECT_EQ (model.getMap(), (Map { { 0, -1, 2, -1, 4, 5, -1, 7, -1, 9, -1, 11 } }));

    // Removing the property hands over the empty text: remembered, map kept.
    tree.removeProperty ("scale_map", nullptr);
    EXPECT_EQ (model.getScaleText(), juce::String());
    // Entry 1 would be 1 in the identity map, so -1 shows that the map was kept and not reset.
    EXPECT_EQ (model.getMap()[1], -1);
}

TEST (ScaleMapHandOver, WriteToTreeCarriesTheLastText)
{
    MidiFxScaleData model { juce::ValueTree ("scale") };
    model.initialise();
    model.setScaleText ("SCALE:0 0 0 0 0 0 0 0 0 0 0 0");

    model.writeToTree();

    // The text is written under fx_scale_table, not under the scale_map property that the model
    // listens to in the test above.
    EXPECT_EQ (model.stateTree["fx_scale_table"].toString(), "SCALE:0 0 0 0 0 0 0 0 0 0 0 0");
}
} // namespace
