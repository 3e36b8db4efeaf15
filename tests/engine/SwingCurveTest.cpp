/*
 * Checks the shuffle maths of SwingCurve against tables of worked points: the curve itself, the
 * swing point derived from it, the exact-middle test and the modulation of the shuffle value. The
 * parameterised fixtures are empty, so a new case is just one more row in a Values list. Expected
 * results are literals or plain arithmetic, never calls to the class under test.
 */
#include <gtest/gtest.h>

#include "engine/SwingCurve.h"

struct CurvePoint
{
    double x;
    double y;
};

class SwingCurvePoints : public ::testing::TestWithParam<CurvePoint>
{
};

TEST_P (SwingCurvePoints, TableFollowsTheCurve)
{
    // Built once and shared by the rows run in one process. evaluate is handed a clamped x, while
    // the call operator gets the raw one and has to clamp it itself.
    static const SwingCurve curve;
    const auto c = GetParam();

    EXPECT_DOUBLE_EQ (SwingCurve::evaluate (juce::jlimit (0.0, 1.0, c.x)), c.y);
    // The curve is quadratic on either side of 0.5 (0.1 gives 2 * 0.1 - 2 * 0.1 * 0.1 = 0.18), so
    // straight lines about 1/127 wide miss it by roughly 3e-5, inside the tolerance.
    EXPECT_NEAR (curve (c.x), c.y, 1e-4) << c.x; // 128 points, linear in between
}

INSTANTIATE_TEST_SUITE_P (Table,
                          SwingCurvePoints,
                          ::testing::Values (CurvePoint { 0.0, 0.0 },
                                             CurvePoint { 0.1, 0.18 },
                                             CurvePoint { 0.25, 0.375 },
                                             CurvePoint { 0.5, 0.5 },
                                             CurvePoint { 0.75, 0.625 },
                                             CurvePoint { 0.9, 0.82 },
                                             CurvePoint { 1.0, 1.0 },
                                             CurvePoint { -0.4, 0.0 },   // clamped
                                             CurvePoint { 1.7, 1.0 }));  // clamped

struct SwingPointCase
{
    double shuffle;
    double swingPoint;
};

class SwingPoints : public ::testing::TestWithParam<SwingPointCase>
{
};

TEST_P (SwingPoints, FromShuffle)
{
    static const SwingCurve curve;
    const auto c = GetParam();
    EXPECT_NEAR (curve.swingPoint (c.shuffle), c.swingPoint, 1e-4) << c.shuffle;
}

// Away from the middle the result is curve * 0.81 + 0.645, so 0.5001 gives about 0.5 * 0.81 +
// 0.645 = 1.05. Exactly 0.5 is a case of its own and gives 1.0.
INSTANTIATE_TEST_SUITE_P (Table,
                          SwingPoints,
                          ::testing::Values (SwingPointCase { 0.5, 1.0 },      // straight
                                             SwingPointCase { 0.5001, 1.05 },  // beside the middle: 1.05, not 1
                                             SwingPointCase { 0.4999, 1.05 },
                                             SwingPointCase { 0.75, 0.625 * 0.81 + 0.645 },
                                             SwingPointCase { 1.0, 1.455 },
                                             SwingPointCase { 0.0, 0.645 },
                                             SwingPointCase { -0.5, 0.645 },   // modulated below 0
                                             SwingPointCase { 0.99999999, 1.455 }));

TEST (SwingCurve, ExactMiddleIsStraight)
{
    EXPECT_TRUE (SwingCurve::isStraight (0.5));
    EXPECT_FALSE (SwingCurve::isStraight (0.5001));
}

struct ModulationCase
{
    double shuffle;
    double amount;
    double result;
};

class ShuffleModulation : public ::testing::TestWithParam<ModulationCase>
{
};

TEST_P (ShuffleModulation, ScalesTowardTheEnds)
{
    const auto c = GetParam();
    EXPECT_DOUBLE_EQ (SwingCurve::modulateShuffle (c.shuffle, c.amount), c.result);
}

// A positive amount scales the room left up to 1: 0.5 + 0.5 * (1 - 0.5) = 0.75. A negative one
// scales the distance to -1: 0.5 - 0.5 * (1 + 0.5) = -0.25.
INSTANTIATE_TEST_SUITE_P (Table,
                          ShuffleModulation,
                          ::testing::Values (ModulationCase { 0.5, 0.0, 0.5 },
                                             ModulationCase { 0.5, 0.5, 0.75 },
                                             ModulationCase { 0.5, -0.5, -0.25 }, // can go below 0
                                             ModulationCase { 0.2, -0.999999, 0.2 - 0.999999 * 1.2 },
                                             ModulationCase { 1.0, 0.999999, 0.99999999 })); // clamped
