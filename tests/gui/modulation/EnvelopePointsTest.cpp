/*
 * Exercises the envelope point editor on a record of its own, without a processor. Points come in
 * as XML or through edits and mouse clicks, the field samples them into the record's table and
 * stores them in its points tree, and the tests read both back. Sampling and storing run on
 * timers, so a test either calls the callback itself or runs the message loop past the timers.
 * Factors are fractions of the field, with y counted from the top: yfactor 1 is level 0.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/modulation/KovaMPE_EnvPointsControlField.h"
#include "modulation/MpeEnvParams.h"

#include <cmath>
#include <memory>
#include <set>

namespace
{
    using Bounds = juce::Rectangle<int>;

    // Attributes are kept as text so that a test can pass what no number type would hold, such as
    // "abc".
    struct Pt
    {
        const char* x;
        const char* y;
        const char* breakflag;
    };

    // Children are named by the tag and a number from 1, so two points give "poinst1" and
    // "poinst2". The caller owns the element; where a test passes .get() of the temporary, it
    // lives only until that load call has finished.
    std::unique_ptr<juce::XmlElement> pointsXml (std::initializer_list<Pt> points, const char* tag = "poinst")
    {
        auto xml = std::make_unique<juce::XmlElement> ("mpe1");
        int k = 1;

        for (const auto& p : points)
        {
            auto* child = xml->createNewChildElement (juce::String (tag) + juce::String (k++));
            child->setAttribute ("xfactor", p.x);
            child->setAttribute ("yfactor", p.y);
            child->setAttribute ("breakflag", p.breakflag);
        }

        return xml;
    }

    /** A field of the default window's size on a record of its own. */
    struct EnvelopeFixture : public KitFixture
    {
        EnvelopeFixture() { record.buildIds (0); }

        // Fields hold a pointer to this record. They are locals of the test bodies, so they go
        // before it does.
        MpeEnvParams record;

        // Without the layout the field keeps the empty size of a new component, as an editor that
        // was never shown has.
        std::unique_ptr<KovaMPE_EnvPointsControlField> makeField (bool laidOut = true)
        {
            auto f = std::make_unique<KovaMPE_EnvPointsControlField> (&record);

            if (laidOut)
                f->setSize (492, 137);

            return f;
        }

        /** Runs the message loop past the field's sampling tick and past the store it starts: what
            the field does later of its own, however loaded the machine. */
        static bool runMessageLoopPastSamplingAndStoring()
        {
            // The store's timer starts only in the sampling tick, so the first wait cannot cover
            // it and a second one is needed.
            return runMessageLoopPastTimersDueWithin (100) && runMessageLoopPastTimersDueWithin (200);
        }

        /** Runs the sampling and the store at once instead of waiting for their timers. */
        static void sampleNow (KovaMPE_EnvPointsControlField& f) { f.timerCallback (0); }

        juce::Array<float> handedOver() const { return record.getSavedTable(); }

        struct Counts
        {
            int breaks = 0, curves = 0;
        };

        static Counts countsOf (const KovaMPE_EnvPointsControlField& f)
        {
            Counts c;

            // The conditional yields the counter itself, not a copy, so the increment lands in the
            // chosen member.
            for (int i = 0; i < f.getNumPoints(); ++i)
                (f.getPoint (i)->breakflag ? c.breaks : c.curves)++;

            return c;
        }
    };
}

TEST_F (EnvelopeFixture, AnEmptyRecordStartsWithOneBreakPointAtTheBottomLeftAndAZeroTable)
{
    // The table is filled with 0.7 first, so the zeros checked below can only come from the
    // field's sampling.
    record.handOverTable (std::vector<float> (MpeEnvParams::tableSize, 0.7f).data(), MpeEnvParams::tableSize);
    auto field = makeField();

    ASSERT_EQ (field->getNumPoints(), 1);
    // Factors (0, 1) on a field of 492 x 137 put the centre at (0, 137). The point is 15 pixels
    // wide with its centre 7 in, which gives (-7, 130).
    EXPECT_EQ (field->getPoint (0)->getBounds(), Bounds (-7, 130, 15, 15));

    sampleNow (*field);
    const auto table = handedOver();

    for (int i = 0; i < MpeEnvParams::tableSize; ++i)
        ASSERT_EQ (table[i], 0.0f) << i;
}

/** The initial point goes into an empty tree, as the state writer then writes it, beside the
    tree's own properties; it is no edit, so the panel has nothing to store and nothing is marked. */
TEST_F (EnvelopeFixture, AFieldOnAnEmptyTreeStoresTheInitialPointAndNothingElse)
{
    for (const auto named : { false, true })
    {
        // Each pass needs a new record, since the field of the pass before has already put its
        // point into the tree.
        MpeEnvParams fresh;
        fresh.buildIds (0);

        if (named)
        {
            fresh.pointsTree.setProperty ("presetname", "Mine", nullptr);
            fresh.pointsTree.setProperty ("loadedpresetpath", "/tmp/mine.kovampe", nullptr);
        }

        // Taken before the field exists, so it holds just the tree's own properties. The
        // comparison below is by text, which makes the order of the attributes and the way numbers
        // are written part of the check.
        auto expected = fresh.pointsTree.createXml();
        auto* point = expected->createNewChildElement ("poinst1");
        point->setAttribute ("xfactor", 0.0);
        point->setAttribute ("yfactor", 1.0);
        point->setAttribute ("breakflag", "1");

        KovaMPE_EnvPointsControlField field (&fresh);
        const auto stored = fresh.pointsTree.createXml();

        EXPECT_EQ (stored->toString(), expected->toString()) << named;
        EXPECT_FALSE (field.hasUnstoredEdits());
        // The name stays empty also in the pass where the tree has a "presetname".
        EXPECT_TRUE (field.getPresetNameValue().toString().isEmpty());
    }
}

TEST_F (EnvelopeFixture, AFieldOnATreeWithPointsLeavesItAsItIs)
{
    // The tag "point" and the flag "true" differ from what the field writes itself, "poinst1" and
    // "1", so a rewrite would show in the text even if the points stayed the same.
    const auto restored = pointsXml ({ { "0.25", "0.5", "0" }, { "0.75", "0.1", "true" } }, "point");
    restored->setAttribute ("presetname", "Mine");
    record.pointsTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*restored), nullptr);
    const auto before = record.pointsTree.createXml()->toString();

    auto field = makeField();
    // A store could also come later from a timer, so the tree is compared only after both have had
    // their turn.
    ASSERT_TRUE (runMessageLoopPastSamplingAndStoring());

    EXPECT_EQ (field->getNumPoints(), 2);
    EXPECT_EQ (record.pointsTree.createXml()->toString(), before);
}

TEST_F (EnvelopeFixture, ARampIsSampledIntoTheTableAlsoWhenTheFieldWasNeverLaidOut)
{
    for (const auto laidOut : { true, false })
    {
        auto field = makeField (laidOut);
        // From yfactor 1 to yfactor 0 the level climbs from 0 to 1 over the whole width, so the
        // middle sample lies just under a half.
        field->loadPointsFromXml (pointsXml ({ { "0", "1", "1" }, { "1", "0", "1" } }).get());
        sampleNow (*field);
        const auto table = handedOver();

        EXPECT_EQ (table[0], 0.0f) << laidOut;
        EXPECT_NEAR (table[511], 0.494f, 0.01f) << laidOut;
        EXPECT_NEAR (table[1023], 0.991f, 0.01f) << laidOut;
    }
}

TEST_F (EnvelopeFixture, ALastCurvePointBendsTheCurveBackToTheStartLevel)
{
    auto field = makeField();
    // The second point is a curve point with no break point after it: the curve leaves level 0, is
    // pulled towards level 1 and returns to 0. A quadratic curve with these levels has 0.25 * 0 +
    // 0.5 * 1 + 0.25 * 0 = 0.5 in its middle.
    field->loadPointsFromXml (pointsXml ({ { "0", "1", "1" }, { "0.5", "0", "0" } }).get());
    sampleNow (*field);
    const auto table = handedOver();

    EXPECT_NEAR (table[511], 0.5f, 0.05f);
    EXPECT_LT (table[1023], 0.05f);
    EXPECT_LT (table[100], table[300]);
    EXPECT_GT (table[700], table[900]);
}

TEST_F (EnvelopeFixture, PointsLoadByPositionWithUntrustedFactorsMadeSafe)
{
    auto field = makeField();
    field->loadPointsFromXml (pointsXml ({ { "0.25", "0.5", "1" }, { "nan", "inf", "true" }, { "1e30", "-1e30", "7" },
                                           { "abc", "0.75", "0" } },
                                         "other")
                                  .get());

    ASSERT_EQ (field->getNumPoints(), 4);
    // Factors that are not finite or not numbers become 0, the others are limited to -1 to 2, so
    // 1e30 loads as 2 and -1e30 as -1. The flag is read as a number: "7" is set, "true" is not. No
    // point is left out, and the order stays.
    const struct
    {
        float x, y;
        bool breakflag;
    } expected[] = { { 0.25f, 0.5f, true }, { 0.0f, 0.0f, false }, { 2.0f, -1.0f, true }, { 0.0f, 0.75f, false } };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (field->getPoint (i)->xfactor, expected[i].x) << i;
        EXPECT_EQ (field->getPoint (i)->yfactor, expected[i].y) << i;
        EXPECT_EQ (field->getPoint (i)->breakflag, expected[i].breakflag) << i;
    }

    // Sampling such points stays finite.
    sampleNow (*field);

    // Points may lie outside 0 to 1 after loading, as the 2 and -1 above do; the table may not.
    for (const auto v : handedOver())
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
}

TEST_F (EnvelopeFixture, AnEmptyOrHugePointListLoadsWithinBounds)
{
    auto field = makeField();
    // An empty list gives the initial point instead of an empty field, and the load puts that
    // point into the tree at once.
    field->loadPointsFromXml (pointsXml ({}).get());
    ASSERT_EQ (field->getNumPoints(), 1);
    EXPECT_EQ (field->getPoint (0)->getBounds(), Bounds (-7, 130, 15, 15));
    EXPECT_EQ (record.pointsTree.getNumChildren(), 1);

    juce::XmlElement many ("mpe1");

    // Made from the last point to the first: an XML element appends a child at the end of a list
    // it walks, which for so many points takes minutes; it prepends one at once.
    for (int i = 100000; i > 0; --i)
    {
        auto p = std::make_unique<juce::XmlElement> ("poinst" + juce::String (i));
        p->setAttribute ("xfactor", 0.5);
        p->setAttribute ("yfactor", 0.5);
        p->setAttribute ("breakflag", 1);
        many.prependChildElement (p.release());
    }

    // The surplus is cut off in the field and in the tree alike, so a later save does not carry it
    // on.
    field->loadPointsFromXml (&many);
    EXPECT_EQ (field->getNumPoints(), KovaMPE_EnvPointsControlField::maxPoints);
    EXPECT_EQ (record.pointsTree.getNumChildren(), KovaMPE_EnvPointsControlField::maxPoints);
}

TEST_F (EnvelopeFixture, ShiftingWrapsAtTheEdgesAndKeepsLevelsInside)
{
    // A shift moves x by 0.01 and wraps by 1: 0.005 to the left is -0.005, which becomes 0.995;
    // 0.995 to the right is 1.005, which becomes 0.005. A level on the edge is moved just inside,
    // 0 to 0.00001 and 1 to 0.9999, while 0.5 stays.
    const struct
    {
        bool left;
        const char* x;
        const char* y;
        float expectedX, expectedY;
    } cases[] = { { true, "0.005", "0", 0.995f, 0.00001f },
                  { false, "0.995", "1", 0.005f, 0.9999f },
                  { true, "0", "0.5", 0.99f, 0.5f },
                  { false, "0.5", "0.5", 0.51f, 0.5f } };

    auto field = makeField();

    for (const auto& c : cases)
    {
        field->loadPointsFromXml (pointsXml ({ { c.x, c.y, "1" } }).get());
        field->shiftPoints (c.left);
        EXPECT_NEAR (field->getPoint (0)->xfactor, c.expectedX, 1.0e-5f) << c.x;
        EXPECT_FLOAT_EQ (field->getPoint (0)->yfactor, c.expectedY) << c.y;
    }
}

TEST_F (EnvelopeFixture, RandomEnvelopesHoldTwoToElevenBreakPointsAndSomeCurvePoints)
{
    auto field = makeField();
    std::set<int> breakCounts;

    for (int run = 0; run < 300; ++run)
    {
        field->randomizePoints();
        const auto c = countsOf (*field);
        // The limits must hold in each run, whereas the spread of the counts is judged over all
        // runs together.
        ASSERT_GE (c.breaks, 2);
        ASSERT_LE (c.breaks, 11);
        ASSERT_GE (c.curves, 1);
        ASSERT_LE (c.curves, c.breaks);
        breakCounts.insert (c.breaks);
    }

    // Ten counts are possible, 2 to 11, and more than five of them must turn up in the 300 runs.
    EXPECT_GT (breakCounts.size(), 5u); // reseeded every time
}

TEST_F (EnvelopeFixture, RightClicksAddTurnAndDeleteButNeverTheLastPoint)
{
    auto field = makeField();
    auto& only = *field->getPoint (0);
    // On the only point a right click does nothing at all: it is neither deleted nor turned into a
    // curve point.
    field->mouseDown (kitMouseEvent (*field, only.getBounds().getCentre().toFloat(), rightClick));
    EXPECT_EQ (field->getNumPoints(), 1);
    EXPECT_TRUE (only.breakflag);

    field->mouseDown (kitMouseEvent (*field, { 246.0f, 68.0f }, rightClick));
    ASSERT_EQ (field->getNumPoints(), 2);
    auto& added = *field->getPoint (1);
    EXPECT_TRUE (added.breakflag);
    EXPECT_EQ (added.getBounds(), Bounds (246 - 7, 68 - 7, 15, 15));

    // A right click on the point itself, forwarded from it: break to curve, then delete.
    added.mouseDown (kitMouseEvent (added, { 7.0f, 7.0f }, rightClick));
    EXPECT_FALSE (added.breakflag);
    // This click removes the point, so `added` must not be used after it.
    field->getPoint (1)->mouseDown (kitMouseEvent (*field->getPoint (1), { 7.0f, 7.0f }, rightClick));
    EXPECT_EQ (field->getNumPoints(), 1);

    // A left press and release over a point stores its factors; a curve point never reaches x 0.
    field->mouseDown (kitMouseEvent (*field, { 1.0f, 68.0f }, rightClick));
    auto& edge = *field->getPoint (1);
    edge.breakflag = false;
    field->mouseUp (kitMouseEvent (*field, edge.getBounds().getCentre().toFloat()));
    EXPECT_EQ (edge.xfactor, 0.005f);
}

TEST_F (EnvelopeFixture, AnEditPendingFromBeforeARestoreIsDropped)
{
    auto field = makeField();
    field->loadPointsFromXml (pointsXml ({ { "0", "1", "1" }, { "1", "0", "1" } }).get());
    sampleNow (*field);
    // Both callbacks are run by hand so that nothing of the load is still pending and `before`
    // holds the ramp's table.
    field->timerCallback (1);
    const auto before = handedOver();

    // An edit, then a restore (as the state reader does it) before the edit's timers run.
    field->randomizePoints();
    {
        // The tree is replaced under the record's lock and behind the field's back; the field is
        // not told until reloadFromRecord.
        const juce::ScopedLock sl (record.lock);
        record.pointsTree.copyPropertiesAndChildrenFrom (juce::ValueTree ("mpe1"), nullptr);
    }

    // Both late steps must come to nothing: the table stays the ramp's and the tree stays empty,
    // or the old edit would overwrite the restored state.
    sampleNow (*field);
    field->writePointsToTree();
    EXPECT_EQ (handedOver(), before);
    EXPECT_EQ (record.pointsTree.getNumChildren(), 0);

    // Reloaded, the field follows the record again.
    field->reloadFromRecord();
    EXPECT_EQ (field->getNumPoints(), 1);
    sampleNow (*field);
    EXPECT_EQ (handedOver()[511], 0.0f);
}

TEST_F (EnvelopeFixture, ARestoredTableStaysUntilThePointsChange)
{
    // A restored state: the ramp's points with a table saved from them at another size.
    const auto ramp = pointsXml ({ { "0", "1", "1" }, { "1", "0", "1" } });
    record.pointsTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*ramp), nullptr);
    // No ramp has 0.7 throughout, so a new sampling of the points would be noticed in the first
    // samples.
    const std::vector<float> restored (MpeEnvParams::tableSize, 0.7f);
    record.handOverTable (restored.data(), MpeEnvParams::tableSize);
    const auto isRestored = [this, &restored] { return handedOver() == juce::Array<float> (restored.data(), (int) restored.size()); };

    // Neither building the editor off screen nor reloading it after the restore samples it again.
    auto field = makeField();
    field->reloadFromRecord();
    ASSERT_TRUE (runMessageLoopPastSamplingAndStoring());
    EXPECT_TRUE (isRestored());

    // An edit does.
    field->shiftPoints (true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! isRestored(); }));
}

TEST_F (EnvelopeFixture, ResetGivesTheInitialPointAndNamesThePresetInit)
{
    auto field = makeField();
    field->randomizePoints();
    field->resetToInitEnvelope();

    ASSERT_EQ (field->getNumPoints(), 1);
    EXPECT_EQ (field->getPoint (0)->getBounds(), Bounds (-7, 130, 15, 15));
    EXPECT_EQ (field->getPresetNameValue().toString(), "init*");

    // The XML takes the name passed in, not the "init*" on show, and has one child for each point.
    const auto xml = field->createPresetXml ("mine");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "mine");
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_TRUE (field->presetXmlText ("mine").startsWith ("<?xml"));
}
