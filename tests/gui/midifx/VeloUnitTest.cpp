#include "../kit/KitFixture.h"

#include "gui/midifx/KovaMidiFX_Velo.h"
#include "midifx/MidiFxVeloData.h"

namespace
{
struct VeloUnit : public ::testing::Test
{
    VeloUnit() { unit->setBounds (0, 0, 400, 200); }

    void paint() { unit->createComponentSnapshot (unit->getLocalBounds()); }

    static juce::ValueTree point (double x, double y)
    {
        juce::ValueTree p ("point");
        p.setProperty ("xfactor", x, nullptr);
        p.setProperty ("yfactor", y, nullptr);
        p.setProperty ("breakflag", true, nullptr);
        return p;
    }

    KitDefaultLookAndFeelScope scope;
    MidiFxVeloData data;
    juce::UndoManager undo;
    juce::ValueTree curve { "velocurve" };
    std::unique_ptr<KovaMidiFX_Velo> unit = std::make_unique<KovaMidiFX_Velo> (curve, &undo, data);
};

TEST_F (VeloUnit, ABurstOfEditsHandsOverOnceAfterTheLastRepaint)
{
    // Repaints 100 ms apart are one burst: the curve is sampled 300 ms after the last of them.
    // Each repaint comes at the tick of a 100 ms timer, before the sampling timer's, however late
    // a loaded machine runs the loop.
    paint();

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (runMessageLoopUntilTimerTick (100, [this, i]
        {
            EXPECT_FALSE (data.isCurveWaiting()) << i;
            paint();
        }));

    ASSERT_TRUE (runMessageLoopUntil ([this] { return data.isCurveWaiting(); }));

    const auto* taken = data.takeCurve();
    ASSERT_NE (taken, nullptr);

    // The straight curve: sample i lies at (i + 2) / 1029 of the width.
    for (const auto i : { 0, 100, 511, 900, 1023 })
        EXPECT_NEAR ((*taken)[(size_t) i], (i + 2) / 1029.0, 0.02) << i;

    // Past when the sampling timer would tick again, and then its hand-over.
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (300));
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (10));
    EXPECT_FALSE (data.isCurveWaiting());
}

TEST_F (VeloUnit, APendingCurveIsHandedOverWhenTheUnitGoes)
{
    juce::Array<float> samples;
    samples.insertMultiple (0, 0.25f, MidiFxVeloData::curveSize);
    unit->receiveCurveSamples (samples);
    EXPECT_EQ (samples.size(), MidiFxVeloData::curveSize); // the sender keeps its table

    unit.reset();
    EXPECT_TRUE (data.isCurveWaiting());
    EXPECT_EQ (data.getCurveCopy()[700], 0.25f);
}

TEST_F (VeloUnit, OnlyAWellFormedCurveChildReplacesTheCurve)
{
    auto& editor = unit->getShapePanel().getPointEditor();
    ASSERT_EQ (editor.getNumPoints(), 2);

    auto treeWith = [] (std::vector<juce::ValueTree> points, const char* type = "velocurve")
    {
        juce::ValueTree unitTree ("MidiFX_Velocity"), c (type);

        for (auto& p : points)
            c.appendChild (p, nullptr);

        unitTree.appendChild (c, nullptr);
        return unitTree;
    };

    std::vector<juce::ValueTree> many;

    for (int i = 0; i < 1025; ++i)
        many.push_back (point (i / 1024.0, 0.5));

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<const char*, juce::ValueTree>> refused {
        { "one point", treeWith ({ point (0, 1) }) },
        { "a factor that is no number", treeWith ({ point (0, 1), point (nan, 0.5), point (1, 0) }) },
        { "1025 points", treeWith (many) },
        { "not a point", treeWith ({ point (0, 1), juce::ValueTree ("other"), point (1, 0) }) },
    };

    for (const auto& [what, tree] : refused)
    {
        unit->readUnitState (tree);
        EXPECT_EQ (editor.getNumPoints(), 2) << what;
        EXPECT_EQ (curve.getNumChildren(), 2) << what;
    }

    unit->readUnitState (treeWith ({ point (0, 1), point (0.5, 1.5), point (1, 0) }));
    ASSERT_EQ (curve.getNumChildren(), 3);
    EXPECT_EQ ((double) curve.getChild (1)["yfactor"], 1.0); // limited to the view
    EXPECT_EQ (editor.getNumPoints(), 3);

    undo.undo(); // the load is one step of the processor's undo history
    EXPECT_EQ (curve.getNumChildren(), 2);
}

TEST_F (VeloUnit, PowerOffShowsTheGridWithoutTheCurve)
{
    unit->setUnitEnabled (false);
    EXPECT_FALSE (unit->getShapePanel().getPointEditor().isVisible());
    EXPECT_FALSE (unit->getRndBox().isEnabled());
    unit->setUnitEnabled (true);
    EXPECT_TRUE (unit->getShapePanel().getPointEditor().isVisible());
}
}
