/*
 * Paints text buttons through the button looks and checks single pixels, whole images and the
 * state that a look keeps. render takes a look by type for tests that need one paint, while
 * renderWith takes an instance, so that several paints go through the same look. The order of
 * paints matters in the latter: a zero-size or normal paint comes first and the following one must
 * not suffer from it. Blended colours are compared with small reference images painted by JUCE
 * itself.
 */
#include "ButtonRender.h"
#include "KitFixture.h"

#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"

namespace
{
    /** Renders a button in the given look instance (shared looks keep state between paints). */
    juce::Image renderWith (juce::LookAndFeel& look, const juce::String& text, std::function<void (juce::TextButton&)> configure = {},
                            int w = 40, int h = 20)
    {
        return renderButtonIn (look, text, configure, w, h);
    }

    template <typename Look>
    juce::Image render (const juce::String& text, std::function<void (juce::TextButton&)> configure = {}, int w = 40, int h = 20)
    {
        // Lives until the image has been returned by renderWith, so the look is valid throughout
        // the paint.
        SpinLockedShared<Look> look;
        return renderWith (look.get(), text, std::move (configure), w, h);
    }


    // Changes the state without notifying listeners, since only the painting matters here.
    const auto toggledOn = [] (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); };
}

TEST_F (KitFixture, StepOnOffCutCornerSurvivesEverySize)
{
    auto look = acquireSharedStepOnOffButtonLaf();

    // A zero-size paint first: rescaling a shared outline in place would collapse it for good.
    renderWith (look.get(), "", toggledOn, 0, 0);

    const auto square = renderWith (look.get(), "", toggledOn, 20, 20);
    EXPECT_EQ (argb (square.getPixelAt (10, 10)), "0xff3a93bc");
    EXPECT_EQ (argb (square.getPixelAt (19, 19)), "0xff000000");

    // A second shape through the same look: the outline has to be fitted anew to 40 x 10 after 20
    // x 20.
    const auto wide = renderWith (look.get(), "", toggledOn, 40, 10);
    EXPECT_EQ (argb (wide.getPixelAt (20, 5)), "0xff3a93bc");
    EXPECT_EQ (argb (wide.getPixelAt (39, 9)), "0xff000000");
    // On the bottom row x = 30 is filled and x = 39 is not, so the cut stays near the corner
    // instead of stretching along the wide button.
    EXPECT_EQ (argb (wide.getPixelAt (30, 9)), "0xff3a93bc");
}

TEST_F (KitFixture, StepLockDrawsTheCutCornerAndItsPadlock)
{
    auto look = acquireSharedStepLockButtonLaf();
    // The same zero-size paint as for the on/off look, as this look must keep its corner too.
    renderWith (look.get(), "", toggledOn, 0, 0);
    const auto on = renderWith (look.get(), "", toggledOn, 40, 10);
    EXPECT_EQ (argb (on.getPixelAt (39, 9)), "0xff000000");
    // Without the toggle the button has to look different at the same size.
    EXPECT_FALSE (sameImage (on, renderWith (look.get(), "", {}, 40, 10)));
}

TEST_F (KitFixture, NarrowRateModeSwitchDrawsNothing)
{
    auto look = acquireSharedStepRateModeButtonLaf();
    renderWith (look.get(), "", {}, 40, 20); // leaves text areas behind from a real switch

    // At 2 pixels wide there is no room for the two segments.
    const auto narrow = renderWith (look.get(), "", {}, 2, 20);

    for (int y = 0; y < narrow.getHeight(); ++y)
        for (int x = 0; x < narrow.getWidth(); ++x)
            ASSERT_EQ (narrow.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    // The areas from the wider paint must be reset as well, or text positions of another size
    // would remain in the look.
    EXPECT_EQ (look->segmentTextAreas[0], juce::Rectangle<int>());
}

TEST_F (KitFixture, RateModeSwitchLightsTheSegmentOfItsToggle)
{
    const auto off = render<KovaMod2_CLAF_StepRateModeButton> ("ignored", {}, 60, 20);
    const auto on = render<KovaMod2_CLAF_StepRateModeButton> ("ignored", toggledOn, 60, 20);
    // Off lights the left segment and leaves the right one fully transparent; on reverses this.
    // The samples at x = 3 and x = 56 lie near the outer ends, away from the labels.
    EXPECT_EQ (argb (off.getPixelAt (3, 3)), "0xff3a93bc");
    EXPECT_EQ (off.getPixelAt (56, 3).getAlpha(), 0);
    EXPECT_EQ (argb (on.getPixelAt (56, 3)), "0xff3a93bc");
    EXPECT_EQ (on.getPixelAt (3, 3).getAlpha(), 0);

    // The button's own text is never drawn.
    EXPECT_TRUE (sameImage (off, render<KovaMod2_CLAF_StepRateModeButton> ("other", {}, 60, 20)));
}

TEST_F (KitFixture, PresetBarButtonUsesAlphaBytes179And76)
{
    const auto over = [] (juce::TextButton& b) { b.setState (juce::Button::buttonOver); };
    const auto pressed = [] (juce::TextButton& b) { b.setState (juce::Button::buttonDown); };

    // Pixel 0 holds the light fill over black, pixel 1 the same fill over the On colour. Letting
    // JUCE blend them gives the same rounding as in the painted button, which a hand-computed
    // colour might miss.
    juce::Image reference (juce::Image::ARGB, 2, 1, true);
    {
        // The inner block ends the drawing context before the pixels are read.
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colour (0xff3a93bc));
        g.fillRect (1, 0, 1, 1);
        g.setColour (juce::Colour (0xff3a93bc).withAlpha ((juce::uint8) 76));
        g.fillRect (0, 0, 2, 1);
    }

    // Hovered: the 76 fill inside; pressed: On, then the 76 fill over it.
    EXPECT_EQ (argb (render<KovaMod2_CLAF_PresetButton> ("", over).getPixelAt (20, 10)), argb (reference.getPixelAt (0, 0)));
    EXPECT_EQ (argb (render<KovaMod2_CLAF_PresetButton> ("", pressed).getPixelAt (20, 10)), argb (reference.getPixelAt (1, 0)));
    EXPECT_EQ (argb (render<KovaMod2_CLAF_PresetButton> ("").getPixelAt (20, 10)), "0xff000000");
}

TEST_F (KitFixture, FlatPushButtonDrawsPresetSmaller)
{
    // Same letters, different size: "Preset" must not render like a word of the larger font.
    EXPECT_FALSE (sameImage (render<KovaMod2_CLAF_FlatPushButton> ("Preset", {}, 60, 20),
                             render<KovaMod2_CLAF_FlatPushButton> ("Preset ", {}, 60, 20)));
}

TEST_F (KitFixture, FlatToggleIconsAndColourRules)
{
    // "Sat" draws a pump, "SAT" the word.
    EXPECT_FALSE (sameImage (render<KovaMod2_CLAF_FlatButton> ("Sat"), render<KovaMod2_CLAF_FlatButton> ("SAT")));
    EXPECT_FALSE (sameImage (render<KovaMod2_CLAF_FlatButton> ("Sync"), render<KovaMod2_CLAF_FlatButton> ("Phi")));

    // Disabled and on: the On base at half alpha over black.
    const auto disabledOn = render<KovaMod2_CLAF_FlatButton> ("", [] (juce::TextButton& b)
                                                               {
                                                                   b.setToggleState (true, juce::dontSendNotification);
                                                                   b.setEnabled (false);
                                                               });
    juce::Image reference (juce::Image::ARGB, 1, 1, true);
    {
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colour (0xff3a93bc).withMultipliedAlpha (0.5f));
        g.fillRect (0, 0, 1, 1);
    }
    EXPECT_EQ (argb (disabledOn.getPixelAt (20, 10)), argb (reference.getPixelAt (0, 0)));
}
