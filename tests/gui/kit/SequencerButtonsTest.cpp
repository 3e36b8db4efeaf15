/*
 * Compares off-screen pictures of buttons to find which texts, toggle states and properties change
 * what a look draws. A test renders two buttons that differ in one input: equal pictures mean the
 * look ignores the difference, unequal ones that it responds to it. There are no stored reference
 * images. The last test instead checks that the shared looks are handed out as one instance.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"

namespace
{
    /** A button in the look, drawn off screen. */
    template <typename Look>
    juce::Image render (const juce::String& text, bool on = false, int w = 40, int h = 30,
                        std::function<void (juce::TextButton&)> configure = {})
    {
        // Declared before the button, so that it is destroyed after it.
        SpinLockedShared<Look> look;
        juce::TextButton b (text);
        b.setLookAndFeel (&look.get());
        b.setSize (w, h);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setToggleState (on, juce::dontSendNotification);

        // Runs after the defaults, so it can override any of them. Calling an empty std::function
        // would throw, hence the test.
        if (configure)
            configure (b);

        auto image = b.createComponentSnapshot (b.getLocalBounds());
        b.setLookAndFeel (nullptr);
        return image;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Walks over the size of the first image only, so both pictures must be rendered at the
        // same size.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST_F (KitFixture, GlyphChoicesMatchTextsExactly)
{
    // Only "<" points left on the arrow button; "<<" draws the right chevron like ">".
    EXPECT_TRUE (samePixels (render<KovaCLAF_FxArrowButton> ("<<"), render<KovaCLAF_FxArrowButton> (">")));
    // A trailing space is enough to miss the exact match with "<".
    EXPECT_TRUE (samePixels (render<KovaCLAF_FxArrowButton> ("< "), render<KovaCLAF_FxArrowButton> (">")));
    // Without this check, a look that drew one glyph for every text would pass the two above.
    EXPECT_FALSE (samePixels (render<KovaCLAF_FxArrowButton> ("<"), render<KovaCLAF_FxArrowButton> (">")));

    // Only "R" shows the die on the randomise button; "r" is the eraser like "x".
    EXPECT_TRUE (samePixels (render<KovaCLAF_RcButton2> ("r"), render<KovaCLAF_RcButton2> ("x")));
    EXPECT_FALSE (samePixels (render<KovaCLAF_RcButton2> ("R"), render<KovaCLAF_RcButton2> ("x")));

    // The relative button always reads "Relative", whatever its text.
    EXPECT_TRUE (samePixels (render<KovaCLAF_PitchRelativeButton> ("A", false, 80, 20),
                             render<KovaCLAF_PitchRelativeButton> ("B", false, 80, 20)));
}

TEST_F (KitFixture, StepButtonDrawsOnlyItsFiveWords)
{
    // A text outside the five words serves as the blank picture that the words are compared with.
    const auto empty = render<KovaCLAF_StepButton> ("Other");

    for (const auto* word : { "OnOff", "Acc", "Slide", "Skip" })
        EXPECT_FALSE (samePixels (render<KovaCLAF_StepButton> (word), empty)) << word;

    // "Lock" changes glyph with the toggle; off and not highlighted it draws no cell.
    EXPECT_FALSE (samePixels (render<KovaCLAF_StepButton> ("Lock", true), render<KovaCLAF_StepButton> ("Lock", false)));
    EXPECT_EQ (argb (render<KovaCLAF_StepButton> ("Lock", false).getPixelAt (6, 2)), "0xff202020");
}

TEST_F (KitFixture, MulDivSwapsColoursNotPlaces)
{
    // The text is empty, so only the toggle differs between the two pictures.
    const auto div = render<KovaCLAF_MulDivButton> ("", false, 80, 20);
    const auto mul = render<KovaCLAF_MulDivButton> ("", true, 80, 20);
    EXPECT_FALSE (samePixels (div, mul));

    // Each word's ink sits in its own half in both states.
    const auto inkIn = [] (const juce::Image& image, int from, int to)
    {
        int ink = 0;

        // Counts the pixels that differ from the button colour set in render. At a width of 80 the
        // halves are x 0 to 39 and 40 to 79.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = from; x < to; ++x)
                ink += image.getPixelAt (x, y) != juce::Colour (0xff202020) ? 1 : 0;

        return ink;
    };

    EXPECT_GT (inkIn (div, 0, 40), 0);
    EXPECT_GT (inkIn (mul, 40, 80), 0);
}

TEST_F (KitFixture, LockButtonReduceProperty)
{
    // All three are drawn with the toggle on and differ only in the property: absent, a text, and
    // a number.
    const auto plain = render<KovaCLAF_LockButton2> ("", true);
    const auto junk = render<KovaCLAF_LockButton2> ("", true, 40, 30, [] (juce::TextButton& b) { b.getProperties().set ("reduce", "abc"); });
    const auto quarter = render<KovaCLAF_LockButton2> ("", true, 40, 30, [] (juce::TextButton& b) { b.getProperties().set ("reduce", 0.25); });
    EXPECT_TRUE (samePixels (plain, junk)); // a non-numeric text reduces by 0
    EXPECT_FALSE (samePixels (plain, quarter));
}

TEST_F (KitFixture, SharedAcquiresHoldOneInstance)
{
    auto a = acquireSharedFxArrowButtonLaf();
    auto b = acquireSharedFxArrowButtonLaf();
    // Both handles are alive at this point, so equal addresses mean one shared instance and not
    // memory used again after a release.
    EXPECT_EQ (&a.get(), &b.get());
    EXPECT_NE (&acquireSharedRcButton2Laf().get(), nullptr);
    EXPECT_NE (&acquireSharedCloseButtonLaf().get(), nullptr);
}
