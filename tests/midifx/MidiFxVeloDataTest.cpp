#include "midifx/MidiFxVeloData.h"

#include "support/OtherThreadLock.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
juce::Array<float> constantCurve (float level, int size = MidiFxVeloData::curveSize)
{
    juce::Array<float> a;
    a.insertMultiple (0, level, size);
    return a;
}

TEST (VeloCurveHandOver, TheEngineReceivesTheCurveAndThePanelTheOldStorage)
{
    MidiFxVeloData model;
    auto panel = constantCurve (0.25f);
    auto engine = constantCurve (0.75f);

    EXPECT_FALSE (model.tryTakeCurve (engine)); // nothing handed over yet
    ASSERT_TRUE (model.handOverCurve (panel));
    EXPECT_TRUE (model.curveChanged);
    EXPECT_EQ (panel, constantCurve (0.0f)); // the model's previous (initial) array
    EXPECT_EQ (model.getCurveCopy(), constantCurve (0.25f));

    ASSERT_TRUE (model.tryTakeCurve (engine));
    EXPECT_EQ (engine, constantCurve (0.25f));
    EXPECT_FALSE (model.curveChanged);
    EXPECT_FALSE (model.tryTakeCurve (engine));
}

TEST (VeloCurveHandOver, ShortCurvesAreRefusedLongOnesCutAndNonFiniteSamplesZeroed)
{
    MidiFxVeloData model;
    auto shortCurve = constantCurve (0.5f, MidiFxVeloData::curveSize - 1);
    auto empty = juce::Array<float>();

    EXPECT_FALSE (model.handOverCurve (shortCurve));
    EXPECT_FALSE (model.handOverCurve (empty));
    EXPECT_FALSE (model.curveChanged);
    EXPECT_EQ (shortCurve.size(), MidiFxVeloData::curveSize - 1); // left as it was

    auto longCurve = constantCurve (0.5f, 3000);
    longCurve.set (7, std::numeric_limits<float>::quiet_NaN());
    longCurve.set (8, std::numeric_limits<float>::infinity());
    ASSERT_TRUE (model.handOverCurve (longCurve));

    juce::Array<float> engine;
    ASSERT_TRUE (model.tryTakeCurve (engine));
    ASSERT_EQ (engine.size(), MidiFxVeloData::curveSize);
    EXPECT_EQ (engine[7], 0.0f);
    EXPECT_EQ (engine[8], 0.0f);
    EXPECT_EQ (engine[9], 0.5f);
}

TEST (VeloCurveHandOver, BusyLockMakesTheAudioSideWaitForTheNextBlock)
{
    MidiFxVeloData model;
    auto panel = constantCurve (0.25f);
    auto engine = constantCurve (0.75f);
    ASSERT_TRUE (model.handOverCurve (panel));

    {
        const OtherThreadLock busy (model.lock);
        EXPECT_FALSE (model.tryTakeCurve (engine));
        EXPECT_TRUE (model.curveChanged);
        EXPECT_EQ (engine, constantCurve (0.75f));
    }

    EXPECT_TRUE (model.tryTakeCurve (engine));
    EXPECT_EQ (engine, constantCurve (0.25f));
}

TEST (VeloCurveHandOver, AfterATakeThePanelsNextCurveStillHasFullSize)
{
    // The engine's old array lands in the model; a later hand-over must not pass a wrong-sized array on.
    MidiFxVeloData model;
    auto panel = constantCurve (0.1f);
    juce::Array<float> engine; // an engine that starts with an empty staging array

    ASSERT_TRUE (model.handOverCurve (panel));
    ASSERT_TRUE (model.tryTakeCurve (engine));

    auto next = constantCurve (0.9f);
    ASSERT_TRUE (model.handOverCurve (next));
    ASSERT_TRUE (model.tryTakeCurve (engine));
    EXPECT_EQ (engine, constantCurve (0.9f));
}
} // namespace
