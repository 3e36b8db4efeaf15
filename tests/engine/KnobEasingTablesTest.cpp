/*
 * Checks the easing lookup at its ends, in the middle and outside 0..1, between two neighbouring
 * table points, and for the sharing of one object between references.
 */
#include <gtest/gtest.h>

#include "engine/KnobEasingTables.h"

namespace
{
    struct EasingCase
    {
        size_t table;
        double x;
        double expected;
    };

    class KnobEasingFigures : public ::testing::TestWithParam<EasingCase>
    {
    protected:
        KnobEasingTablesRef tables;
    };

    TEST_P (KnobEasingFigures, MatchesCurve)
    {
        const auto c = GetParam();
        // The figures are rounded to four decimals, so the tolerance is half a unit of the last
        // one.
        EXPECT_NEAR (tables->process (c.table, c.x), c.expected, 5.0e-5) << "table " << c.table << " x " << c.x;
    }

    // The last two cases lie outside 0..1: -0.5 gives the value at 0, and 2.0 the value at 1.
    INSTANTIATE_TEST_SUITE_P (Figures, KnobEasingFigures, ::testing::Values (
        EasingCase { 0, 0.0, 0.0 }, EasingCase { 0, 0.5, 0.4061 }, EasingCase { 0, 1.0, 1.0 },
        EasingCase { 1, 0.0, 0.0 }, EasingCase { 1, 0.5, 0.2615 }, EasingCase { 1, 1.0, 1.0 },
        EasingCase { 2, 0.0, 0.0 }, EasingCase { 2, 0.5, 0.1610 }, EasingCase { 2, 1.0, 1.0 },
        EasingCase { 0, -0.5, 0.0 }, EasingCase { 0, 2.0, 1.0 }));

    TEST (KnobEasingTables, InterpolatesBetween512Points)
    {
        KnobEasingTablesRef tables;

        // Halfway between points 100 and 101 the lookup is the mean of the two point values.
        const auto x0 = 100.0 / 511.0;
        // 512 points leave 511 gaps, hence the divisor.
        const auto x1 = 101.0 / 511.0;
        const auto mid = 0.5 * (KnobEasingTables::curve (0, x0) + KnobEasingTables::curve (0, x1));
        EXPECT_NEAR (tables->process (0, 0.5 * (x0 + x1)), mid, 1.0e-12);
    }

    TEST (KnobEasingTables, OneSharedObjectWhileHeld)
    {
        // Held through a pointer so that this reference can be dropped while the second one still
        // lives.
        auto holder = std::make_unique<KnobEasingTablesRef>();
        KnobEasingTablesRef second;
        const auto* shared = &second.getObject();
        EXPECT_EQ (&holder->getObject(), shared);

        holder.reset();
        EXPECT_EQ (&second.getObject(), shared);
        EXPECT_NEAR (second->process (0, 0.5), 0.4061, 5.0e-5);
    }
}
