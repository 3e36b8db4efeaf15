/*
 * Checks how KovaCLAF_TabbedComp sizes, spaces and paints tabs. DressedBar sets up a real bar, so
 * that JUCE's own layout asks the look for tab widths. The render helpers then call the look's
 * drawing methods directly on a cleared image, and tests read single pixels or compare images. The
 * look must be created before the bar that uses it, and a tab needs its size before renderTab can
 * make an image of it.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_TabbedComp.h"

namespace
{
    using Orientation = juce::TabbedButtonBar::Orientation;

    /** A tab bar dressed with the look, its tabs laid out along a bar of the given size. */
    struct DressedBar
    {
        DressedBar (KovaCLAF_TabbedComp& look, Orientation orientation, juce::StringArray names, int w, int h)
            : bar (orientation)
        {
            // Tab buttons do not inherit colours from their bar: the look carries the fills.
            look.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::red);
            look.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
            bar.setLookAndFeel (&look);
            bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
            bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::white);

            // A bar refuses tabs without a name: empty texts are set on the buttons afterwards.
            for (int i = 0; i < names.size(); ++i)
                bar.addTab ("tab", juce::Colour (0xff3a93bc), -1);

            for (int i = 0; i < names.size(); ++i)
                tab (i).setButtonText (names[i]);

            // The bounds come last because the layout they trigger measures the button texts,
            // which must be final by then.
            bar.setBounds (0, 0, w, h);
        }

        ~DressedBar() { bar.setLookAndFeel (nullptr); }

        juce::TabBarButton& tab (int i) { return *bar.getTabButton (i); }

        juce::TabbedButtonBar bar;
    };

    juce::Image renderTab (KovaCLAF_TabbedComp& look, juce::TabBarButton& tab, bool isMouseOver)
    {
        juce::Image image (juce::Image::ARGB, tab.getWidth(), tab.getHeight(), true);
        juce::Graphics g (image);
        look.drawTabButton (tab, g, isMouseOver, false);
        return image;
    }

    juce::Image renderAreaBehindFrontTab (KovaCLAF_TabbedComp& look, Orientation orientation, int w, int h)
    {
        DressedBar dressed (look, orientation, { "A" }, w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        look.drawTabAreaBehindFrontButton (dressed.bar, g, w, h);
        return image;
    }

    bool sameInside (const juce::Image& a, const juce::Image& b)
    {
        // The outermost ring of pixels is dropped because the outline leaves a different side open
        // for each orientation. Both images must have the same size, as the area is taken from the
        // first.
        const auto inside = a.getBounds().reduced (1);
        return sameImage (a.getClippedImage (inside), b.getClippedImage (inside));
    }
}

TEST_F (KitFixture, TabBestWidthStaysWithinThreeToTenDepths)
{
    KovaCLAF_TabbedComp look;
    // Gives the width expected between the limits: the text at a font height of 0.6 depths, less 2
    // pixels. Depth 20 means a height of 12, and the result has to lie between 60 and 200 for the
    // last case to show the text width rather than a limit.
    const auto textWidth = [] (const juce::String& text, int depth)
    { return juce::Font (0.6f * (float) depth).getStringWidth (text) - 2; };

    struct Case
    {
        juce::String text;
        int depth, expected;
    };

    const Case cases[] = {
        { "", 20, 60 },
        { "", 25, 75 },
        { "   ", 30, 90 },
        { "Page 1 of a very long row of tab names, longer than ten depths", 20, 200 },
        { "Probability LFO", 20, textWidth ("Probability LFO", 20) },
    };

    for (const auto& c : cases)
    {
        DressedBar dressed (look, juce::TabbedButtonBar::TabsAtTop, { c.text }, 400, c.depth);
        EXPECT_EQ (look.getTabButtonBestWidth (dressed.tab (0), c.depth), c.expected) << "\"" << c.text << "\" at " << c.depth;
    }
}

TEST_F (KitFixture, TabsStartOnePixelAfterTheTabBefore)
{
    KovaCLAF_TabbedComp look;

    for (const auto orientation : { juce::TabbedButtonBar::TabsAtTop, juce::TabbedButtonBar::TabsAtRight })
    {
        const auto vertical = orientation == juce::TabbedButtonBar::TabsAtRight;
        // Even if both named tabs reached the limit of ten depths, 240 + 72 + 240 plus two gaps is
        // 554, so they fit a 600 pixel bar without being squeezed.
        DressedBar dressed (look, orientation, { "LFO", "", "Envelope" }, vertical ? 24 : 600, vertical ? 600 : 24);

        for (int i = 1; i < 3; ++i)
        {
            const auto previous = dressed.tab (i - 1).getBounds();
            const auto next = dressed.tab (i).getBounds();
            // getRight() and getBottom() lie one past the last pixel. A tab covering 0 to 71
            // returns 72 and the next starts at 73, which leaves one pixel free.
            EXPECT_EQ (vertical ? next.getY() : next.getX(), (vertical ? previous.getBottom() : previous.getRight()) + 1);
        }

        EXPECT_EQ (vertical ? dressed.tab (1).getHeight() : dressed.tab (1).getWidth(), 72);
    }
}

TEST_F (KitFixture, TabUnderTheMouseIsDarkerInFrontAndBrighterBehind)
{
    KovaCLAF_TabbedComp look;
    DressedBar dressed (look, juce::TabbedButtonBar::TabsAtTop, { "A", "B" }, 300, 24);
    dressed.bar.setCurrentTabIndex (0);

    // Pixel (3, 3) lies inside the outline and away from the centred letter, so it shows the plain
    // fill: the tab's own colour in front, the look's button colour behind.
    const auto fillOf = [&] (int i, bool over) { return renderTab (look, dressed.tab (i), over).getPixelAt (3, 3); };

    EXPECT_EQ (argb (fillOf (0, false)), "0xff3a93bc");
    EXPECT_EQ (fillOf (0, true), juce::Colour (0xff3a93bc).darker (0.15f));
    EXPECT_EQ (argb (fillOf (1, false)), "0xff404040");
    EXPECT_EQ (fillOf (1, true), juce::Colour (0xff404040).brighter (0.15f));
}

TEST_F (KitFixture, TabOutlineLeavesTheSideFacingThePanelOpen)
{
    KovaCLAF_TabbedComp look;
    DressedBar dressed (look, juce::TabbedButtonBar::TabsAtBottom, { "" }, 300, 24);
    dressed.bar.setCurrentTabIndex (0);
    const auto image = renderTab (look, dressed.tab (0), false);
    const auto w = image.getWidth(), h = image.getHeight();

    // With tabs at the bottom the panel lies above them, so the top edge shows the fill and the
    // other three edges the red outline. The empty text keeps letters off the sampled points.
    EXPECT_EQ (argb (image.getPixelAt (w / 2, 0)), "0xff3a93bc");
    EXPECT_EQ (argb (image.getPixelAt (w / 2, h - 1)), "0xffff0000");
    EXPECT_EQ (argb (image.getPixelAt (0, h / 2)), "0xffff0000");
    EXPECT_EQ (argb (image.getPixelAt (w - 1, h / 2)), "0xffff0000");
}

TEST_F (KitFixture, TabsAtTheLeftDrawLikeTabsAtTheTop)
{
    KovaCLAF_TabbedComp look;
    EXPECT_TRUE (sameImage (renderAreaBehindFrontTab (look, juce::TabbedButtonBar::TabsAtLeft, 40, 200),
                            renderAreaBehindFrontTab (look, juce::TabbedButtonBar::TabsAtTop, 40, 200)));

    // A square tab: text laid out the same way at the left and at the top means it is unrotated;
    // at the right it is turned.
    const auto renderSquare = [&] (Orientation orientation)
    {
        DressedBar dressed (look, orientation, { "Ab" }, 200, 200);
        // A square replaces the laid-out bounds so that turning the text can't change the image
        // size, and the images stay comparable.
        dressed.tab (0).setBounds (0, 0, 30, 30);
        return renderTab (look, dressed.tab (0), false);
    };

    const auto top = renderSquare (juce::TabbedButtonBar::TabsAtTop);
    EXPECT_TRUE (sameInside (renderSquare (juce::TabbedButtonBar::TabsAtLeft), top));
    EXPECT_FALSE (sameInside (renderSquare (juce::TabbedButtonBar::TabsAtRight), top));
}

TEST_F (KitFixture, ShadowBehindTheFrontTabFadesAwayFromTheLine)
{
    KovaCLAF_TabbedComp look;
    const auto image = renderAreaBehindFrontTab (look, juce::TabbedButtonBar::TabsAtBottom, 200, 40);

    EXPECT_EQ (argb (image.getPixelAt (100, 0)), "0xffff0000");
    // The image starts transparent, so alpha is the strength of the shadow itself. 0.08 * 255 is
    // 20.4, which gives the limit of 20, and by row 7 nothing may be left.
    const auto nearLine = image.getPixelAt (100, 1).getAlpha();
    EXPECT_GT (nearLine, 0);
    EXPECT_LE (nearLine, 20); // black at 0.08
    EXPECT_EQ (image.getPixelAt (100, 7).getAlpha(), 0);
}
