/*
 * Follows a curve from the panel's juce::Array through the model into a table owned by the engine
 * side. handOverCurve exchanges storage with the panel, and takeCurve gives each handed-over curve
 * once. The tests use constant curves, so the level alone tells whose samples an array holds:
 * those of the panel, those the engine had before, or the zeros the model starts with.
 */
#include "midifx/MidiFxVeloData.h"

#include "support/OtherThreadLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
using Curve = MidiFxVeloData::Curve;

juce::Array<float> constantCurve (float level, int size = MidiFxVeloData::curveSize)
{
    juce::Array<float> a;
    a.insertMultiple (0, level, size);
    return a;
}

bool isConstant (const Curve& curve, float level)
{
    // Exact comparison is intended: finite samples are passed on without arithmetic, so even 0.1f
    // has to come back unchanged.
    return std::all_of (curve.begin(), curve.end(), [level] (float v) { return v == level; });
}

/** What the engine does with a curve it takes: copies it into a table of its own. */
bool tryTakeCurve (MidiFxVeloData& model, Curve& dest)
{
    const auto* taken = model.takeCurve();

    // Null means that no curve is new; dest then keeps its old samples.
    if (taken != nullptr)
        dest = *taken;

    return taken != nullptr;
}

Curve filledCurve (float level)
{
    Curve c;
    c.fill (level);
    return c;
}

TEST (VeloCurveHandOver, TheEngineReceivesTheCurveAndThePanelTheOldStorage)
{
    MidiFxVeloData model;
    auto panel = constantCurve (0.25f);
    auto engine = filledCurve (0.75f);

    EXPECT_FALSE (tryTakeCurve (model, engine)); // nothing handed over yet
    ASSERT_TRUE (model.handOverCurve (panel));
    EXPECT_TRUE (model.isCurveWaiting());
    EXPECT_EQ (panel, constantCurve (0.0f)); // the model's previous (initial) array
    // The model still shows the curve to other readers after the panel's array has been exchanged
    // and before the engine has taken anything.
    EXPECT_EQ (model.getCurveCopy(), constantCurve (0.25f));

    ASSERT_TRUE (tryTakeCurve (model, engine));
    EXPECT_TRUE (isConstant (engine, 0.25f));
    EXPECT_FALSE (model.isCurveWaiting());
    EXPECT_FALSE (tryTakeCurve (model, engine));
}

TEST (VeloCurveHandOver, ShortCurvesAreRefusedLongOnesCutAndNonFiniteSamplesZeroed)
{
    MidiFxVeloData model;
    // One sample too few is the nearest size that must be refused.
    auto shortCurve = constantCurve (0.5f, MidiFxVeloData::curveSize - 1);
    auto empty = juce::Array<float>();

    EXPECT_FALSE (model.handOverCurve (shortCurve));
    EXPECT_FALSE (model.handOverCurve (empty));
    EXPECT_FALSE (model.isCurveWaiting());
    // A refused array is not exchanged, so the caller still holds its own samples.
    EXPECT_EQ (shortCurve.size(), MidiFxVeloData::curveSize - 1); // left as it was

    auto longCurve = constantCurve (0.5f, 3000);
    longCurve.set (7, std::numeric_limits<float>::quiet_NaN());
    longCurve.set (8, std::numeric_limits<float>::infinity());
    ASSERT_TRUE (model.handOverCurve (longCurve));

    Curve engine {};
    ASSERT_TRUE (tryTakeCurve (model, engine));
    // Samples 7 and 8 held NaN and infinity. Sample 9 keeps its 0.5, so only the non-finite ones
    // are replaced and the rest of the curve is still accepted.
    EXPECT_EQ (engine[7], 0.0f);
    EXPECT_EQ (engine[8], 0.0f);
    EXPECT_EQ (engine[9], 0.5f);
    EXPECT_EQ (engine[MidiFxVeloData::curveSize - 1], 0.5f);
    EXPECT_EQ (model.getCurveCopy().size(), MidiFxVeloData::curveSize);
}

TEST (VeloCurveHandOver, ABusyModelLockDoesNotHoldTheCurveBack)
{
    MidiFxVeloData model;
    auto panel = constantCurve (0.25f);
    // The engine's table starts at 0.75, so finding 0.25 in it later proves that the take happened
    // while busy was in scope.
    auto engine = filledCurve (0.75f);
    ASSERT_TRUE (model.handOverCurve (panel));

    const OtherThreadLock busy (model.lock);
    EXPECT_TRUE (tryTakeCurve (model, engine));
    EXPECT_TRUE (isConstant (engine, 0.25f));
}

TEST (VeloCurveHandOver, EveryCurveHandedOverReachesTheEngineWhole)
{
    MidiFxVeloData model;
    auto panel = constantCurve (0.1f);
    Curve engine {};

    ASSERT_TRUE (model.handOverCurve (panel));
    ASSERT_TRUE (tryTakeCurve (model, engine));
    EXPECT_TRUE (isConstant (engine, 0.1f));

    // The panel's array now holds the model's previous curve; its next curve still has full size.
    EXPECT_EQ (panel.size(), MidiFxVeloData::curveSize);
    auto next = constantCurve (0.9f);
    ASSERT_TRUE (model.handOverCurve (next));
    ASSERT_TRUE (tryTakeCurve (model, engine));
    EXPECT_TRUE (isConstant (engine, 0.9f));
    // The first exchange left 0.1 in the model and the second passes it on to next. Taking a curve
    // therefore doesn't remove it from the model's own storage.
    EXPECT_EQ (next, constantCurve (0.1f));
}
} // namespace
