/*
 * Checks the embedded icons and the kit's basic button shapes. The icon tests load each stored
 * path, then run the manifest and SVG sources through the converter again and compare the bytes,
 * so a changed source or converter without refreshed data fails. The drawing tests probe outlines
 * and backgrounds at chosen points, including sizes too small to draw.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KitButtonDrawing.h"
#include "gui/kit/resources/KitIconConverter.h"
#include "gui/kit/resources/KitIcons.h"

namespace
{
    const juce::File iconSourceDir { KOVA_ICON_SOURCE_DIR };
}

TEST_F (KitFixture, EveryIconLoadsANonEmptyPath)
{
    ASSERT_EQ (KitIcons::allIds().size(), 43u);

    for (auto id : KitIcons::allIds())
    {
        const auto path = KitIcons::load (id);
        EXPECT_FALSE (path.isEmpty()) << KitIcons::nameOf (id);
        EXPECT_GT (path.getBounds().getWidth(), 0.0f) << KitIcons::nameOf (id);
        EXPECT_GT (path.getBounds().getHeight(), 0.0f) << KitIcons::nameOf (id);
    }

    // Counting from 0, 43 is one past the last of the 43 icons and -1 one before the first; both
    // must give an empty path.
    EXPECT_TRUE (KitIcons::load ((KitIconId) 43).isEmpty());
    EXPECT_TRUE (KitIcons::load ((KitIconId) -1).isEmpty());
}

TEST_F (KitFixture, ConvertingTheSourcesAgainGivesTheEmbeddedBytes)
{
    juce::String error;
    const auto recipes = KitIconConverter::readManifest (iconSourceDir.getChildFile ("icons.tsv"), error);
    ASSERT_TRUE (error.isEmpty()) << error;
    // The loop visits only what the manifest lists, so the count is what catches a missing recipe.
    ASSERT_EQ (recipes.size(), 43);

    for (const auto& recipe : recipes)
    {
        const auto path = KitIconConverter::convert (recipe, iconSourceDir.getChildFile ("svg"), error);
        ASSERT_TRUE (error.isEmpty()) << error;

        // Recipes are matched to ids by name, so their order is free. begin and end come from
        // separate calls, so allIds() must refer to the same container each time.
        const auto it = std::find_if (KitIcons::allIds().begin(), KitIcons::allIds().end(),
                                      [&] (KitIconId id) { return KitIcons::nameOf (id) == recipe.icon; });
        // Has to stop the test here, since the next line dereferences the iterator.
        ASSERT_NE (it, KitIcons::allIds().end()) << recipe.icon;
        EXPECT_TRUE (KitIconConverter::serialise (path) == KitIcons::storedData (*it)) << recipe.icon;
    }
}

TEST_F (KitFixture, EvenOddSourcesKeepTheirHoles)
{
    // chevron-left.svg fills with even-odd; its outline keeps that rule through the stored data.
    EXPECT_FALSE (KitIcons::load (KitIconId::chevronLeftThin).isUsingNonZeroWinding());
    // The contrast case: a non-zero source must not pick up the even-odd rule.
    EXPECT_TRUE (KitIcons::load (KitIconId::power).isUsingNonZeroWinding());
}

TEST_F (KitFixture, ConnectedEdgeOutlineSquaresJoinedCorners)
{
    struct Case { int flags; bool topLeftRound, topRightRound, bottomLeftRound, bottomRightRound; };
    // A corner stays round only if neither of its two edges is joined: bottom and right together
    // leave just the top left.
    const Case cases[] = {
        { 0, true, true, true, true },
        { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false, false, false, false },
        { juce::Button::ConnectedOnLeft, false, true, false, true },
        { juce::Button::ConnectedOnTop, false, false, true, true },
        { juce::Button::ConnectedOnBottom | juce::Button::ConnectedOnRight, true, false, false, false },
    };

    for (const auto& c : cases)
    {
        const auto outline = kit::connectedEdgeOutline (40, 20, c.flags);
        // A rounded corner leaves the very corner point of the rectangle outside the fill.
        const auto cornerFilled = [&] (float x, float y) { return outline.contains (x, y); };
        // The probes sit 0.1 inside the outline, which runs from 0.5 to 39.5 across and to 19.5
        // down.
        EXPECT_EQ (! cornerFilled (0.6f, 0.6f), c.topLeftRound) << c.flags;
        EXPECT_EQ (! cornerFilled (39.4f, 0.6f), c.topRightRound) << c.flags;
        EXPECT_EQ (! cornerFilled (0.6f, 19.4f), c.bottomLeftRound) << c.flags;
        EXPECT_EQ (! cornerFilled (39.4f, 19.4f), c.bottomRightRound) << c.flags;
        EXPECT_EQ (outline.getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 39.0f, 19.0f));
    }

    // Below 2 pixels in either direction there is no outline; 2 by 2 is already enough for one.
    EXPECT_TRUE (kit::connectedEdgeOutline (1, 20, 0).isEmpty());
    EXPECT_TRUE (kit::connectedEdgeOutline (20, 1, 0).isEmpty());
    EXPECT_TRUE (kit::connectedEdgeOutline (0, 0, 0).isEmpty());
    EXPECT_FALSE (kit::connectedEdgeOutline (2, 2, 0).isEmpty());
}

TEST_F (KitFixture, PlainBackgroundOutlinesOnlyWhileHighlighted)
{
    juce::TextButton button;
    button.setSize (30, 20);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff102030));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0c040));

    for (bool highlighted : { false, true })
    {
        // A cleared image for each state, so nothing from the first pass is left in the second.
        juce::Image image (juce::Image::ARGB, 30, 20, true);
        juce::Graphics g (image);
        kit::drawPlainButtonBackground (g, button, highlighted);
        EXPECT_EQ (argb (image.getPixelAt (15, 10)), "0xff102030");
        // (0, 10) lies on the left edge, where the highlight outline in the "on" colour replaces
        // the fill.
        EXPECT_EQ (argb (image.getPixelAt (0, 10)), highlighted ? "0xffe0c040" : "0xff102030");
    }
}

TEST (KitRectangles, InnerAndReducedClampAtZero)
{
    juce::Component c;
    c.setSize (1, 5);
    // One pixel comes off each side: width 1 - 2 is held at 0, height 5 - 2 leaves 3. The origin
    // still moves, as it does below, where 4 - 6 becomes 0.
    EXPECT_EQ (kit::innerOf (c), juce::Rectangle<float> (1.0f, 1.0f, 0.0f, 3.0f));
    EXPECT_EQ (kit::reducedBy ({ 0.0f, 0.0f, 10.0f, 4.0f }, 3.0f), juce::Rectangle<float> (3.0f, 3.0f, 4.0f, 0.0f));
}
