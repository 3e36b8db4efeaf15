/*
 * Pins the curve that shapes a signed modulation depth: figures at chosen points, exact ends, odd
 * symmetry, rising order and limits beyond -1..1. The curves are reached through
 * ModDepthCurvesRef, a counted reference, so the last test checks both sharing and rebuilding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ModDepthCurves.h"

namespace
{
    struct CurveCase
    {
        float depth;
        float expected;
    };

    class DepthCurveFigures : public ::testing::TestWithParam<CurveCase>
    {
    protected:
        ModDepthCurvesRef curves;
    };

    TEST_P (DepthCurveFigures, ShapesSignedDepth)
    {
        const auto c = GetParam();
        // The expected figures have four decimals, so half a unit of the last one, 0.00005, is
        // allowed.
        EXPECT_NEAR (curves->depthCurve (c.depth), c.expected, 5.0e-5f) << "depth " << c.depth;
    }

    // Depths of 1.5 and -1.5 give the same result as 1 and -1, and NaN gives 0.
    INSTANTIATE_TEST_SUITE_P (Figures, DepthCurveFigures, ::testing::Values (
        CurveCase { 0.0f, 0.0f },
        CurveCase { -0.0f, 0.0f },
        CurveCase { 0.1f, 0.0140f },
        CurveCase { 0.25f, 0.1031f },
        CurveCase { 0.5f, 0.4061f },
        CurveCase { 0.75f, 0.7740f },
        CurveCase { 0.9f, 0.9418f },
        CurveCase { 1.0f, 1.0f },
        CurveCase { -0.5f, -0.4061f },
        CurveCase { -1.0f, -1.0f },
        CurveCase { 1.5f, 1.0f },
        CurveCase { -1.5f, -1.0f },
        CurveCase { std::numeric_limits<float>::quiet_NaN(), 0.0f }));

    TEST (ModDepthCurves, ZeroIsExactAndCurveIsOddAndMonotonic)
    {
        ModDepthCurvesRef curves;
        EXPECT_EQ (curves->depthCurve (0.0f), 0.0f);
        EXPECT_EQ (curves->depthCurve (1.0f), 1.0f);

        float previous = 0.0f;

        for (int i = 1; i <= 1000; ++i)
        {
            const auto d = (float) i / 1000.0f;
            const auto shaped = curves->depthCurve (d);
            EXPECT_GE (shaped, previous);
            // Compared exactly: the sign must not change even the last bit.
            EXPECT_EQ (curves->depthCurve (-d), -shaped);
            previous = shaped;
        }
    }

    TEST (ModDepthCurves, SharedByHoldersAndRebuiltAfterLastRelease)
    {
        // Copied out of the block, because the instance it came from ends there.
        float firstValue = 0.0f;

        {
            ModDepthCurvesRef a;
            ModDepthCurvesRef b;
            EXPECT_EQ (&a.getObject(), &b.getObject());
            EXPECT_EQ (b.getReferenceCount(), 2);
            firstValue = a->depthCurve (0.3f);
        }

        // Nothing else holds the curves between tests: this holder builds a fresh instance.
        ModDepthCurvesRef again;
        EXPECT_EQ (again.getReferenceCount(), 1);
        EXPECT_EQ (again->depthCurve (0.3f), firstValue);
    }
}
