#include <gtest/gtest.h>

#include "modulation/SwingWarpTable.h"

namespace
{
constexpr double interpolationTolerance = 1e-9;
}

TEST (SwingWarpTable, StraightPointIsIdentity)
{
    SwingWarpTable table;
    table.setSwingPoint (1.0);

    for (double x = 0.0; x < 1.0; x += 0.0137)
        EXPECT_NEAR (table.warp (x), x, interpolationTolerance) << x;
}

TEST (SwingWarpTable, FirstUseBuildsTheTable)
{
    SwingWarpTable table;
    EXPECT_EQ (table.getPoint (511), 0.0); // every point is 0 before the first build

    table.setSwingPoint (1.0);
    EXPECT_EQ (table.getBuiltForPoint(), 1.0);
    EXPECT_NEAR (table.getPoint (511), 1.0, 1e-6);
    EXPECT_EQ (table.getPoint (512), table.getPoint (0)); // guard entry
}

struct WarpCase
{
    double swingPoint;
    double input;
    double expected;
};

class SwingWarpValues : public ::testing::TestWithParam<WarpCase>
{
};

TEST_P (SwingWarpValues, MapsThroughTheSwingPoint)
{
    const auto c = GetParam();
    SwingWarpTable table;
    table.setSwingPoint (c.swingPoint);

    // The table is 512 points over 8 pairs, so kinks between points are smoothed slightly.
    EXPECT_NEAR (table.warp (c.input), c.expected, 2e-3) << "J " << c.swingPoint << " x " << c.input;
}

INSTANTIATE_TEST_SUITE_P (Table,
                          SwingWarpValues,
                          ::testing::Values (
                              // J = 1.455: the off-beat step starts at 72.75 % of the pair.
                              WarpCase { 1.455, 1.455 / 16.0, 1.0 / 16.0 },
                              WarpCase { 1.455, 2.0 / 16.0, 2.0 / 16.0 },
                              WarpCase { 1.455, 1.0 / 16.0, 1.0 / 1.455 / 16.0 },
                              WarpCase { 1.455, (2.0 + 1.455) / 16.0, 3.0 / 16.0 },
                              // J = 0.645: the off-beat step starts early.
                              WarpCase { 0.645, 0.645 / 16.0, 1.0 / 16.0 },
                              WarpCase { 0.645, 14.645 / 16.0, 15.0 / 16.0 },
                              // Ends of the cycle stay in place for any J.
                              WarpCase { 1.455, 0.0, 0.0 },
                              WarpCase { 0.645, 0.0, 0.0 },
                              WarpCase { 1.455, 0.99999, 0.99999 },
                              WarpCase { 0.3, 0.99999, 0.99999 }));

TEST (SwingWarpTable, TablePointsFollowThePairMap)
{
    SwingWarpTable table;
    table.setSwingPoint (1.8);

    // Point i sits at e = i / 511 x 8 pairs; check a few against the in-pair map directly.
    for (int i : { 0, 17, 64, 200, 300, 511 })
    {
        const auto e = i / 511.0 * 8.0;
        const auto q = (double) std::fmod ((float) e, 1.0f);
        const auto h = 2.0 * q;
        const auto l = h >= 1.8 ? 1.0 + (h - 1.8) / 0.2 : h / 1.8;
        EXPECT_NEAR (table.getPoint (i), (l + 2.0 * (e - q)) / 16.0, 1e-12) << i;
    }
}

TEST (SwingWarpTable, MonotonicAndRebuiltOnlyOnChange)
{
    SwingWarpTable table;
    table.setSwingPoint (1.3);
    const auto p100 = table.getPoint (100);

    double previous = -1.0;
    for (int i = 0; i < SwingWarpTable::size; ++i)
    {
        EXPECT_GE (table.getPoint (i), previous);
        previous = table.getPoint (i);
    }

    table.setSwingPoint (0.7);
    EXPECT_NE (table.getPoint (100), p100);
    EXPECT_EQ (table.getBuiltForPoint(), 0.7);
}

TEST (SwingWarpTable, ApplyLeavesNoPositionMarkersAndOutOfRangeSafe)
{
    SwingWarpTable table;
    table.setSwingPoint (1.455);

    double values[] = { -1.0, 0.0, 1.455 / 16.0, 1.0, 5.0 };
    table.apply (values, 5);

    EXPECT_EQ (values[0], -1.0);
    EXPECT_EQ (values[1], 0.0);
    EXPECT_NEAR (values[2], 1.0 / 16.0, 2e-3);
    EXPECT_LE (values[3], 1.0); // beyond the range: clamped to the last point, no read past the table
    EXPECT_LE (values[4], 1.0);
}

TEST (SwingWarpTable, ApplyOnBlockWarpsOnlyTheFirstSamples)
{
    SwingWarpTable table;
    table.setSwingPoint (1.455);

    double data[] = { 1.455 / 16.0, 1.455 / 16.0 };
    double* channels[] = { data };
    table.apply (juce::dsp::AudioBlock<double> (channels, 1, 2), 1);

    EXPECT_NEAR (data[0], 1.0 / 16.0, 2e-3);
    EXPECT_EQ (data[1], 1.455 / 16.0);
}
