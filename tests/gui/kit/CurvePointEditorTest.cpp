/*
 * Exercises a curve editor whose points are the children of a juce::ValueTree. A test builds or
 * leaves empty such a tree, constructs the field over it, then calls the field's mouse, timer or
 * reload methods directly, so no message loop has to run. Results are read from the tree, from the
 * point components the field keeps in step with it, or from the sampled table. Edits go through
 * the fixture's undo manager, which lets a test step back and check the tree again.
 */
#include "KitFixture.h"
#include "KitMouse.h"

#include "gui/kit/controls/KovaEnvPointsControlField.h"
#include "gui/midifx/KovaMidiFX_Velo.h"
#include "midifx/MidiFxVeloData.h"

namespace
{
    // One tree child as plain numbers. Both factors run from 0 to 1; y grows downwards, so y 1 is
    // the bottom of the field and curve level 0.
    struct PointValues
    {
        double x, y;
        bool isBreak;
    };

    // Copies the children out through juce::var conversions, so a number stored as text reads as a
    // number and a missing property as 0 or false. Later tree changes do not show in the result.
    std::vector<PointValues> childrenOf (const juce::ValueTree& tree)
    {
        std::vector<PointValues> values;

        for (const auto& child : tree)
            values.push_back ({ (double) child["xfactor"], (double) child["yfactor"], (bool) child["breakflag"] });

        return values;
    }

    // Builds a tree without an undo manager, so the set-up leaves no undo step and a later undo()
    // meets only the field's own edits. Every child gets the type "point1", the last one too.
    juce::ValueTree treeWith (std::initializer_list<PointValues> values)
    {
        juce::ValueTree tree ("velocurve");

        for (const auto& v : values)
        {
            juce::ValueTree child ("point1");
            child.setProperty ("xfactor", v.x, nullptr);
            child.setProperty ("yfactor", v.y, nullptr);
            child.setProperty ("breakflag", v.isBreak, nullptr);
            tree.appendChild (child, nullptr);
        }

        return tree;
    }

    // Gives the centre in the field's coordinates, since getBounds() is relative to the parent.
    // The integer bounds are halved before the conversion, so the result lies on whole pixels.
    juce::Point<float> centreOf (const ControlPoint& p)
    {
        return p.getBounds().getCentre().toFloat();
    }
}

struct CurveEditorFixture : public KitFixture
{
    juce::UndoManager undo;
};

TEST_F (CurveEditorFixture, AnEmptyTreeGetsTheDefaultCurveAsOneUndoStep)
{
    juce::ValueTree tree ("velocurve");
    // A leftover property shows that filling an empty tree also clears what was set on it.
    tree.setProperty ("stale", 1, nullptr);
    KovaEnvPointsControlField field (tree, &undo);

    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "point1");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "point2");
    const auto values = childrenOf (tree);
    EXPECT_EQ (values[0].x, 0.0);
    EXPECT_EQ (values[0].y, 1.0);
    EXPECT_EQ (values[1].x, 1.0);
    EXPECT_EQ (values[1].y, 0.0);
    EXPECT_TRUE (values[0].isBreak && values[1].isBreak);
    EXPECT_FALSE (tree.hasProperty ("stale"));
    EXPECT_EQ (field.getNumPoints(), 2);

    // One undo has to take away both default points, so they must have been added in the same
    // transaction.
    undo.undo();
    EXPECT_EQ (tree.getNumChildren(), 0);
}

TEST_F (CurveEditorFixture, TextValuesLoadAndTheEndsAreBreakPoints)
{
    // The ends are given a false break flag on purpose: the true flags expected below can then
    // only come from their place in the curve.
    auto tree = treeWith ({ { 0.0, 1.0, false }, { 0.5, 0.5, false }, { 1.0, 0.0, false } });
    tree.getChild (1).setProperty ("xfactor", "0.25", nullptr);
    KovaEnvPointsControlField field (tree, &undo);

    ASSERT_EQ (field.getNumPoints(), 3);
    EXPECT_FLOAT_EQ (field.getPoint (1)->xFactor, 0.25f);
    EXPECT_TRUE (field.getPoint (0)->isBreak);
    EXPECT_FALSE (field.getPoint (1)->isBreak);
    EXPECT_TRUE (field.getPoint (2)->isBreak);
    EXPECT_EQ (field.getPoint (0)->kind, PointKind::leftEnd);
    EXPECT_EQ (field.getPoint (2)->kind, PointKind::rightEnd);
    EXPECT_EQ (field.getPoint (1)->getTooltip(), "Curve point, right-click > delete");
    EXPECT_EQ (field.getTooltip(),
               "Right-click a blank space, adding a control point.  Right-click a control point, break > curve > delete");
}

TEST_F (CurveEditorFixture, TheIdentityCurveSamplesIntoTheTable)
{
    juce::ValueTree tree ("velocurve");
    MidiFxVeloData veloData;
    KovaMidiFX_Velo velo (juce::ValueTree ("velocurve"), &undo, veloData);
    KovaEnvPointsControlField field (tree, &undo);
    // The lambda refers to velo, which is declared before field and so outlives it.
    field.onCurveSampled = [&velo] (const juce::Array<float>& samples) { velo.receiveCurveSamples (samples); };
    velo.addAndMakeVisible (field);
    velo.setSize (300, 150);
    field.setSize (300, 150);

    field.createComponentSnapshot (field.getLocalBounds()); // paints, which arms the sampling
    field.timerCallback (0);

    // Bottom left is level 0 even though the end point's centre sits half a pixel below the field.

    const auto& table = field.getCurveTable();
    ASSERT_EQ (table.size(), 1024);
    EXPECT_EQ (table[0], 0.0f);
    // A perfect diagonal would give 511 / 1023 = 0.4995 here and 1 at the last entry; the 0.001
    // tolerance holds the table to the slightly lower values read from a field of 300 by 150.
    EXPECT_NEAR (table[511], 0.4935f, 0.001f);
    EXPECT_NEAR (table[1023], 0.9911f, 0.001f);

    // The unit keeps the table and sends it on from its own timer.
    ASSERT_EQ (velo.getCurveSamples().size(), 1024);
    // Called directly in place of that timer; only after this is the engine's copy compared.
    velo.sendCurveToEngine();
    EXPECT_NEAR (veloData.getCurveCopy()[511], 0.4935f, 0.001f);
}

TEST_F (CurveEditorFixture, RightClicksAddTurnAndDeletePoints)
{
    juce::ValueTree tree ("velocurve");
    KovaEnvPointsControlField field (tree, &undo);
    field.setSize (300, 150);

    // x 150 of a width of 300 gives the factor 0.5, so the new point belongs between the two ends,
    // at index 1.
    field.mouseDown (kitMouseEvent (field, { 150.0f, 30.0f }, rightClick));
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_NEAR ((double) tree.getChild (1)["xfactor"], 0.5, 1e-6);
    EXPECT_EQ (tree.getChild (1).getType().toString(), "point1");

    // Right-click on the interior break point makes it a curve point, a second one deletes it.
    auto* added = field.getPoint (1); // the list follows the tree's x order at once
    const auto at = centreOf (*added);
    added->mouseDown (kitMouseEvent (*added, added->getLocalPoint (&field, at), rightClick));
    EXPECT_FALSE ((bool) tree.getChild (1)["breakflag"]);
    EXPECT_FALSE (added->isBreak);

    added->mouseDown (kitMouseEvent (*added, added->getLocalPoint (&field, at), rightClick)); // deletes `added`
    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (field.getNumPoints(), 2);

    // An end point never changes.
    field.mouseDown (kitMouseEvent (field, centreOf (*field.getPoint (0)), rightClick));
    // The click went to the field at the end point's centre, so an unchanged count also shows that
    // no new point was put on top of it.
    EXPECT_EQ (tree.getNumChildren(), 2);
    EXPECT_TRUE ((bool) tree.getChild (0)["breakflag"]);

    // The newest undo step is still the deletion, because the click on the end point recorded
    // none; the third point returns.
    undo.undo();
    EXPECT_EQ (tree.getNumChildren(), 3);
}

TEST_F (CurveEditorFixture, DraggedPointsAreConstrainedAndStoredWithUndo)
{
    auto tree = treeWith ({ { 0.0, 1.0, true }, { 0.5, 0.5, false }, { 1.0, 0.0, true } });
    KovaEnvPointsControlField field (tree, &undo);
    field.setSize (300, 150);

    // A curve point pulled past the left edge stops with its centre on it and stores 0.005.
    const auto start = centreOf (*field.getPoint (1));
    field.mouseDown (kitMouseEvent (field, start));
    // x -200 would be a factor of about -0.67 if it were stored unconstrained. The press position
    // goes along with the drag and the release.
    field.mouseDrag (kitMouseEvent (field, { -200.0f, start.y }, juce::ModifierKeys::leftButtonModifier, start));
    field.mouseUp (kitMouseEvent (field, { -200.0f, start.y }, {}, start));
    EXPECT_NEAR ((double) tree.getChild (1)["xfactor"], 0.005, 1e-6);

    // The right end point stays on its edge while y follows.
    const auto end = centreOf (*field.getPoint (2));
    field.mouseDown (kitMouseEvent (field, end));
    // x 100 would be a factor of 0.33 for a free point, while y 75 of 150 gives 0.5. The
    // tolerances below allow about 3 pixels each way.
    field.mouseDrag (kitMouseEvent (field, { 100.0f, 75.0f }, juce::ModifierKeys::leftButtonModifier, end));
    field.mouseUp (kitMouseEvent (field, { 100.0f, 75.0f }, {}, end));
    EXPECT_NEAR ((double) tree.getChild (2)["xfactor"], 1.0, 0.01);
    EXPECT_NEAR ((double) tree.getChild (2)["yfactor"], 0.5, 0.02);

    undo.undo();
    EXPECT_NEAR ((double) tree.getChild (2)["yfactor"], 0.0, 1e-6);
}

TEST_F (CurveEditorFixture, ReloadingDuringADragForgetsThePoint)
{
    juce::ValueTree tree ("velocurve");
    KovaEnvPointsControlField field (tree, &undo);
    field.setSize (300, 150);

    // In the default curve point 1 is the right end. Its position is taken once and serves both
    // rounds, as rebuilding from an unchanged tree puts the new point in the same place.
    const auto start = centreOf (*field.getPoint (1));
    field.mouseDown (kitMouseEvent (field, start));
    field.loadControlPoints(); // a preset load deletes the held point
    field.mouseDrag (kitMouseEvent (field, { 50.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier, start));
    field.mouseUp (kitMouseEvent (field, { 50.0f, 50.0f }, {}, start));

    field.mouseDown (kitMouseEvent (field, start));
    field.updatePointsFromTree(); // so does a reset
    field.mouseDrag (kitMouseEvent (field, { 50.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier, start));
    field.mouseUp (kitMouseEvent (field, { 50.0f, 50.0f }, {}, start));

    // Covers both rounds: had either drag still moved a point, y would be near 50 / 150 = 0.33.
    EXPECT_EQ (childrenOf (tree)[1].y, 0.0);
}
