/*
 * Renders buttons off screen through the kit's look-and-feel classes and judges them by their
 * pixels. Some tests compare two whole images to show that a state or text does or does not
 * matter; others read one pixel or search for an exact colour. The remaining ones read geometry,
 * either the areas a look stores while painting or the width it gives a toggle button.
 */
#include "ButtonRender.h"
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

namespace
{
    // Holds the look until the snapshot is finished, then returns only the image. The configure
    // function sets state or properties before drawing; an empty one stands for an untouched
    // button.
    template <typename Look>
    juce::Image renderButton (const juce::String& text, std::function<void (juce::TextButton&)> configure = {}, int w = 40, int h = 30)
    {
        SpinLockedShared<Look> look;
        return renderButtonIn (look.get(), text, configure, w, h);
    }


    // Needs an exact ARGB match, so blended pixels at antialiased edges do not count: at least one
    // pixel must carry the pure colour.
    bool containsColour (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    return true;

        return false;
    }
}

TEST_F (KitFixture, PresetButtonPlateFollowsHoverAndToggle)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::TextButton&)> configure;
        const char* plate;
    };

    // Toggle outranks hover: the last case expects the same plate as "on" alone.
    const Case cases[] = {
        { "normal", {}, "0xff4a4b4c" },
        { "over", [] (juce::TextButton& b) { b.setState (juce::Button::buttonOver); }, "0xff333334" },
        { "on", [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); }, "0xffe4dd43" },
        { "on and over", [] (juce::TextButton& b)
          {
              b.setToggleState (true, juce::dontSendNotification);
              b.setState (juce::Button::buttonOver);
          }, "0xffe4dd43" },
    };

    // The pixel lies near the left edge at half height, and the empty text keeps lettering off the
    // plate.
    for (const auto& c : cases)
        EXPECT_EQ (argb (renderButton<KovaCLAF_PresetButton2> ("", c.configure).getPixelAt (5, 15)), c.plate) << c.name;
}

TEST_F (KitFixture, PresetButtonDrawsIconsOnlyForItsExactTexts)
{
    // "Menu" draws bars; "menu" is drawn as a word and so looks different.
    EXPECT_FALSE (sameImage (renderButton<KovaCLAF_PresetButton2> ("Menu"), renderButton<KovaCLAF_PresetButton2> ("menu")));
    EXPECT_FALSE (sameImage (renderButton<KovaCLAF_PresetButton2> ("Undo"), renderButton<KovaCLAF_PresetButton2> ("Redo")));

    // On, the icon turns 0xff202021 whatever the text colours.
    const auto on = [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); };
    EXPECT_TRUE (containsColour (renderButton<KovaCLAF_PresetButton2> ("Menu", on, 60, 30), juce::Colour (0xff202021)));
    // The same button switched off lacks the colour, so the match above comes from the toggle
    // state and not from the plate.
    EXPECT_FALSE (containsColour (renderButton<KovaCLAF_PresetButton2> ("Menu", {}, 60, 30), juce::Colour (0xff202021)));
}

TEST_F (KitFixture, IconOnlyButtonsNeverDrawTheirText)
{
    // Each pair differs only in its text, so a single drawn glyph would make the images unequal.
    EXPECT_TRUE (sameImage (renderButton<KovaCLAF_PowerButton2> ("Power"), renderButton<KovaCLAF_PowerButton2> ("")));
    EXPECT_TRUE (sameImage (renderButton<KovaCLAF_RecButton> ("Rec"), renderButton<KovaCLAF_RecButton> ("")));
    EXPECT_TRUE (sameImage (renderButton<KovaCLAF_SvgIconButton> ("Icon"), renderButton<KovaCLAF_SvgIconButton> ("")));
    EXPECT_TRUE (sameImage (renderButton<KovaCLAF_MenuButton> ("Menu"), renderButton<KovaCLAF_MenuButton> ("")));
}

TEST_F (KitFixture, SvgIconButtonPicksItsIconByIndex)
{
    // Takes a juce::var so that numbers and text reach the property unchanged and the look has to
    // convert them.
    const auto withIndex = [] (juce::var index)
    {
        return renderButton<KovaCLAF_SvgIconButton> ("", [index] (juce::TextButton& b) { b.getProperties().set ("iconindex", index); });
    };

    const auto pulse = withIndex (0);
    // An index outside the icons falls back to icon 0, and so does text that is no number, which
    // converts to 0; "2" converts to 2.
    EXPECT_TRUE (sameImage (withIndex (7), pulse));
    EXPECT_TRUE (sameImage (withIndex ("abc"), pulse));
    EXPECT_TRUE (sameImage (withIndex ("2"), withIndex (2)));

    for (int i : { 1, 2, 3 })
        EXPECT_FALSE (sameImage (withIndex (i), pulse)) << i;

    // Without the property: background only.
    EXPECT_EQ (argb (renderButton<KovaCLAF_SvgIconButton> ("").getPixelAt (20, 15)), "0xff000000");
}

TEST_F (KitFixture, HeaderIconsChangeColourOnHoverNotOnPress)
{
    // The loop variable is a function pointer, which carries no default arguments, so each call
    // passes all four.
    for (const auto& render : { renderButton<KovaCLAF_UpDownButton>, renderButton<KovaCLAF_ShowHideArrowButton> })
    {
        const auto plain = render ("", {}, 40, 30);
        const auto pressed = render ("", [] (juce::TextButton& b) { b.setState (juce::Button::buttonDown); }, 40, 30);
        // These looks take hover from the "kit_hover" property, not from the button's own state as
        // the preset button does.
        const auto hovered = render ("", [] (juce::TextButton& b) { b.getProperties().set ("kit_hover", true); }, 40, 30);
        EXPECT_TRUE (sameImage (plain, pressed));
        EXPECT_FALSE (sameImage (plain, hovered));
    }

    // The arrow turns down when toggled on.
    EXPECT_FALSE (sameImage (renderButton<KovaCLAF_ShowHideArrowButton> (""),
                             renderButton<KovaCLAF_ShowHideArrowButton> ("", [] (juce::TextButton& b)
                                                                          { b.setToggleState (true, juce::dontSendNotification); })));
}

TEST_F (KitFixture, MenuButtonDrawsIntoTheAreaOfItsOwnBackgroundPass)
{
    SpinLockedShared<KovaCLAF_MenuButton> look;
    juce::TextButton b;
    b.setSize (50, 25);
    b.setLookAndFeel (&look.get());
    // The image is dropped; painting is what fills the two rectangles read below.
    b.createComponentSnapshot (b.getLocalBounds());
    b.setLookAndFeel (nullptr);

    EXPECT_EQ (look->buttonBounds, juce::Rectangle<float> (0, 0, 50, 25));
    // The icon area is inset by 2 on each side: 50 - 4 = 46 wide and 25 - 4 = 21 high.
    EXPECT_EQ (look->iconArea, juce::Rectangle<float> (2, 2, 46, 21));
}

TEST_F (KitFixture, RecButtonFillsItsDotOnlyWhenOn)
{
    const auto on = renderButton<KovaCLAF_RecButton> ("", [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); }, 60, 30);
    const auto off = renderButton<KovaCLAF_RecButton> ("", {}, 60, 30);
    // (30, 15) is the middle of the 60 by 30 button, inside the dot; when off, the black
    // background shows there.
    EXPECT_EQ (argb (on.getPixelAt (30, 15)), "0xffe74236");
    EXPECT_EQ (argb (off.getPixelAt (30, 15)), "0xff000000");
}

TEST_F (KitFixture, TickButtonFitsItsWidthToTheText)
{
    SpinLockedShared<KovaCLAF_TickButton> look;

    // Height 10 gives font 9 and a tick of 9.9, rounded to 10, so extra is 24. Height 17 would
    // give 15.3, is capped at 15, and its tick of 16 makes 30; height 40 meets the same cap.
    struct Case
    {
        int height;
        float fontSize;
        int extra;
    };

    // Font min (15, 0.9 h); tick 1.1 x font, rounded half to even (16.5 gives 16); plus 14.
    for (const auto& c : { Case { 10, 9.0f, 24 }, Case { 17, 15.0f, 30 }, Case { 40, 15.0f, 30 } })
    {
        juce::ToggleButton b ("Sync to host");
        // The position is off the origin and the width too small for the text, so the checks show
        // that the width changes and nothing else does.
        b.setBounds (5, 7, 10, c.height);
        look->changeToggleButtonWidthToFitText (b);
        // The text is measured here with the expected font, so the result does not hang on the
        // metrics of the fonts installed.
        EXPECT_EQ (b.getWidth(), juce::Font (c.fontSize).getStringWidth ("Sync to host") + c.extra) << c.height;
        EXPECT_EQ (b.getHeight(), c.height);
        EXPECT_EQ (b.getPosition(), juce::Point<int> (5, 7));
    }
}

TEST_F (KitFixture, TickButtonDrawsItsTickOnlyWhenOn)
{
    SpinLockedShared<KovaCLAF_TickButton> look;
    const auto render = [&look] (bool on)
    {
        juce::ToggleButton b ("Sync");
        b.setSize (80, 20);
        b.setLookAndFeel (&look.get());
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffe4dd43));
        b.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff909090));
        b.setToggleState (on, juce::dontSendNotification);
        // The snapshot has to come before the look is detached, or the button would be drawn by
        // the default one.
        auto image = b.createComponentSnapshot (b.getLocalBounds());
        b.setLookAndFeel (nullptr);
        return image;
    };

    EXPECT_TRUE (containsColour (render (true), juce::Colour (0xffe4dd43)));
    EXPECT_FALSE (containsColour (render (false), juce::Colour (0xffe4dd43)));
}
