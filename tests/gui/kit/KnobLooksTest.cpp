/*
 * Checks knob looks in two ways: shapes, layouts, captions and ring angles are compared with fixed
 * numbers, while painted knobs are sampled at single pixels. In the painted tests RingKnob carries
 * the look, name and colours, and computeRingKnobGeometry tells where to sample, so a sample point
 * is right only while its size and factors match what the look paints. One knob is altered step by
 * step within a test, so later expectations depend on the name, depth and enablement that earlier
 * lines left behind.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_ModKnob.h"
#include "gui/kit/laf/KovaCLAF_RingKnob.h"
#include "gui/kit/resources/KnobShapePaths.h"
#include "support/CaseName.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    /** A rotary slider as setupKnob leaves it, dressed in the given look. */
    struct RingKnob : public juce::Slider
    {
        RingKnob (juce::LookAndFeel& look, const juce::String& name, int w, int h)
        {
            setLookAndFeel (&look);
            setName (name);
            setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
            // Puts value 0 at 1.2 pi and value 1 at 2.8 pi, clockwise from the top, so 0.5 gives
            // 2.0 pi, which is straight up.
            setRotaryParameters (1.2f * pi, 2.8f * pi, true);
            setRange (0.0, 1.0);
            setColour (backgroundColourId, juce::Colours::black);
            setColour (rotarySliderOutlineColourId, juce::Colours::black);
            setSize (w, h);
        }

        // JUCE requires that no component still uses a look when that look is destroyed, so the
        // knob lets go of it first.
        ~RingKnob() override { setLookAndFeel (nullptr); }
    };
}

TEST (KnobShapePaths, BracketsFillTheDesignBoxAndTheTriangleIsWiderThanHigh)
{
    const KnobShapePaths paths;
    EXPECT_EQ (paths.frameBrackets.getBounds(), juce::Rectangle<float> (0, 0, 100, 100));
    EXPECT_EQ (paths.longBrackets.getBounds(), juce::Rectangle<float> (0, 0, 100, 100));
    EXPECT_EQ (paths.wideBrackets.getBounds(), juce::Rectangle<float> (0, 0, 100, 100));
    EXPECT_EQ (paths.centreTriangle.getBounds(), juce::Rectangle<float> (0, 0, 120, 100));
    EXPECT_TRUE (paths.emptyPath.isEmpty());
    // Fitting an empty path must give an empty path again, although it has no bounds to scale
    // from.
    EXPECT_TRUE (kit::fittedCopy (paths.emptyPath, { 0, 0, 10, 10 }, true).isEmpty());
    // Comparing addresses proves that the index operator hands out the member itself and not a
    // copy.
    EXPECT_EQ (&paths[1], &paths.longBrackets);
}

struct RingGeometryCase
{
    // Becomes part of the test's name through caseName.
    const char* name;
    int w, h;
    float captionFactor;
    juce::Rectangle<float> knobArea;
    float radius, centreX, centreY;
    juce::Rectangle<int> captionBand;
};

class RingKnobGeometryTest : public ::testing::TestWithParam<RingGeometryCase> {};

TEST_P (RingKnobGeometryTest, PlacesKnobAndCaption)
{
    const auto& c = GetParam();
    // In the table both shapes have 36 pixels on the shorter side after a margin of 2 at either
    // end, so the knob is 36 * 0.95 = 34.2 high with radius 17.1. The tall case then has its
    // centre at 4 + 17.1 = 21.1, the wide one at 2 + 17.1 = 19.1.
    const auto g = computeRingKnobGeometry (c.w, c.h, (float) c.w, { 0.95f, c.captionFactor });
    EXPECT_FLOAT_EQ (g.knobArea.getX(), c.knobArea.getX());
    EXPECT_FLOAT_EQ (g.knobArea.getY(), c.knobArea.getY());
    EXPECT_FLOAT_EQ (g.knobArea.getWidth(), c.knobArea.getWidth());
    EXPECT_NEAR (g.knobArea.getHeight(), c.knobArea.getHeight(), 1e-4);
    EXPECT_NEAR (g.radius, c.radius, 1e-4);
    EXPECT_NEAR (g.centreX, c.centreX, 1e-4);
    EXPECT_NEAR (g.centreY, c.centreY, 1e-4);
    EXPECT_EQ (g.captionBand (c.w, c.h), c.captionBand);
}

INSTANTIATE_TEST_SUITE_P (Sizes, RingKnobGeometryTest,
    ::testing::Values (RingGeometryCase { "Tall_FxKnob4", 40, 60, 0.8f, { 2, 4, 36, 34.2f }, 17.1f, 20, 21.1f, { 0, 44, 40, 10 } },
                       RingGeometryCase { "Tall_FxKnobFlat", 40, 60, 0.75f, { 2, 4, 36, 34.2f }, 17.1f, 20, 21.1f, { 0, 44, 40, 13 } },
                       RingGeometryCase { "Wide_FxKnob4", 60, 40, 0.8f, { 2, 2, 56, 34.2f }, 17.1f, 30, 19.1f, { 0, 33, 60, 7 } }),
    caseName);

TEST (RingKnobGeometry, SideLabelsSitBetweenSeventyThreeAndNinetyPercent)
{
    // The side margin is 0.05 * 40 = 2, leaving a width of 36. The top, 0.73 * 60 = 43.8, lands on
    // 43 and the bottom is 0.9 * 60 = 54, hence the height of 11.
    EXPECT_EQ (RingKnobGeometry::sideLabelBand (40, 60, 0.05f), juce::Rectangle<int> (2, 43, 36, 11));
}

TEST_F (KitFixture, FlatKnobFaceIsDarkWhenActiveAndDimmedWhenInactive)
{
    const SpinLockedShared<KovaCLAF_FxKnobFlat> look;
    RingKnob knob (*look, "Gate", 60, 80);
    // Value 0 turns the pointer to the lower left, while the sample lies to the right of the
    // centre.
    knob.setValue (0.0);
    const auto centre = computeRingKnobGeometry (60, 80, 60.0f, { 0.95f, 0.75f });

    // Inside the face disc, outside the inner disc (0.527 r < d < 0.62 r), away from the pointer.
    const auto px = (int) (centre.centreX + 0.575f * centre.radius);
    const auto py = (int) centre.centreY;
    EXPECT_EQ (argb (pixelOf (knob, px, py)), "0xff2d2d1f");

    // This name alone makes a knob inactive, even though it is still enabled.
    knob.setName ("----");
    EXPECT_EQ (argb (pixelOf (knob, px, py)), argb (juce::Colours::black.darker (0.7f)));

    // The real name comes back first, so that only the disabled state can cause the dimming.
    knob.setName ("Gate");
    knob.setEnabled (false);
    EXPECT_EQ (argb (pixelOf (knob, px, py)), argb (juce::Colours::black.darker (0.7f)));
}

TEST_F (KitFixture, RingsShowOnlyWithADepthOnAnActiveKnob)
{
    const SpinLockedShared<KovaCLAF_FxKnobFlat> look;
    RingKnob knob (*look, "Gate", 100, 120);
    knob.setValue (0.5); // straight up
    // Ring 1 takes this colour, so pure red at the sample means that the ring was painted there.
    knob.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::red);
    const auto g = computeRingKnobGeometry (100, 120, 100.0f, { 0.95f, 0.75f });

    // A point on ring 1 a quarter turn clockwise of the value: inside the ring only with a depth.
    const auto angle = 2.0f * pi + 0.25f * pi;
    // Screen y grows downwards, so the cosine is subtracted. With radius 45.6 the offset is 0.9 *
    // 45.6 * 0.707 = 29 pixels, both to the right and upwards.
    const auto rx = (int) std::round (g.centreX + 0.9f * g.radius * std::sin (angle));
    const auto ry = (int) std::round (g.centreY - 0.9f * g.radius * std::cos (angle));
    EXPECT_NE (argb (pixelOf (knob, rx, ry)), "0xffff0000");

    knob.getProperties().set ("Mod1", 0.5);
    EXPECT_EQ (argb (pixelOf (knob, rx, ry)), "0xffff0000");

    knob.getProperties().set ("Mod1", -0.5); // the other way round: nothing on this side
    EXPECT_NE (argb (pixelOf (knob, rx, ry)), "0xffff0000");

    // A depth known to show the ring is set again, so its absence can only come from the name.
    knob.getProperties().set ("Mod1", 0.5);
    knob.setName ("----");
    EXPECT_NE (argb (pixelOf (knob, rx, ry)), "0xffff0000");
}

TEST (KovaCLAF_FxKnob4, ShortensCaptionsAndReadsTheFilterType)
{
    const std::pair<const char*, const char*> captions[] = {
        { "AmpVol", "Vol" }, { "Gain_bi", "Gain" }, { "Freq_bi", "Freq" }, { "CTone", "Tone" }, { "Drive", "Drive" }
    };

    for (const auto& [name, caption] : captions)
        EXPECT_EQ (KovaCLAF_FxKnob4::captionFor (name), caption);

    // Below 0.5 the low pass share falls as 100 - 200 * value: 0.3 gives LP 40 and BP 60. From 0.5
    // on the high pass share rises instead, so 0.5 itself already reads as HP.
    const std::pair<double, const char*> types[] = {
        { 0.3, "LP 40|BP 60" }, { 0.5, "HP 0|BP 100" }, { 1.0, "HP 100|BP 0" }, { 0.0, "LP 100|BP 0" }
    };

    for (const auto& [value, text] : types)
        EXPECT_EQ (KovaCLAF_FxKnob4::filterTypeText (value), text) << value;
}

TEST (KovaCLAF_ModKnob3, RingRunsFromATenthOfARadianToTheSignedSweep)
{
    // The whole sweep is 1.9 pi, so a value at either end lies 0.95 pi from the middle.
    const auto start = 1.05f * pi, end = 2.95f * pi;
    // The middle gives a plain zero pair, without the 0.1 gap that starts a ring on either side.
    EXPECT_EQ (KovaCLAF_ModKnob3::ringAngles (0.5f, start, end), std::make_pair (0.0f, 0.0f));

    const auto up = KovaCLAF_ModKnob3::ringAngles (1.0f, start, end);
    EXPECT_FLOAT_EQ (up.first, 0.1f);
    EXPECT_NEAR (up.second, 0.95f * pi, 1e-5);

    const auto down = KovaCLAF_ModKnob3::ringAngles (0.0f, start, end);
    EXPECT_FLOAT_EQ (down.first, -0.1f);
    EXPECT_NEAR (down.second, -0.95f * pi, 1e-5);
}

TEST (KovaCLAF_ModKnob3, PlusCircleIconCutsThePlusOutOfTheDisc)
{
    const auto icon = KovaCLAF_ModKnob3::createPlusCircleIcon();
    // The disc has radius 600 around (600, 600). The point (300, 300) is 424 away and so inside,
    // (50, 50) is 778 away and so outside.
    EXPECT_EQ (icon.getBounds(), juce::Rectangle<float> (0, 0, 1200, 1200));
    EXPECT_FALSE (icon.contains (600.0f, 600.0f)); // the centre of the plus
    EXPECT_FALSE (icon.contains (300.0f, 600.0f)); // its left arm
    EXPECT_TRUE (icon.contains (300.0f, 300.0f));  // disc between the arms
    EXPECT_TRUE (icon.contains (600.0f, 100.0f));  // disc above the plus
    EXPECT_FALSE (icon.contains (50.0f, 50.0f));   // outside the disc
}
