/*
 * Paints sliders into images and compares pixels or whole images to show how value, name, suffix,
 * properties and enablement change what a look draws. The tests go through renderSlider, which
 * builds a fresh slider with fixed colours, lets the test's callback adjust it and returns a
 * snapshot. Most comparisons are between two renders that differ in one setting, so the parts they
 * share cancel out and only the effect of that setting remains.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_LinearSliders.h"

namespace
{
    // The look type is given explicitly at the call, since it can't be deduced from the arguments.
    // The default size is 40 x 100 with a vertical bar style; horizontal looks pass their own size
    // and style.
    template <typename Look>
    juce::Image renderSlider (std::function<void (juce::Slider&)> configure, int w = 40, int h = 100,
                              juce::Slider::SliderStyle style = juce::Slider::LinearBarVertical)
    {
        // Declared before the slider, so it is destroyed after it.
        SpinLockedShared<Look> look;
        juce::Component parent;
        juce::Slider s (style, juce::Slider::NoTextBox);
        parent.setSize (w, h);
        parent.addAndMakeVisible (s);
        s.setBounds (0, 0, w, h);
        s.setLookAndFeel (&look.get());
        s.setRange (0.0, 1.0);
        // Fixed colours keep the expected values independent of the look's defaults; the box test,
        // for instance, looks for the thumb colour in a filled box and the rotary fill colour in
        // an empty one.
        s.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
        s.setColour (juce::Slider::thumbColourId, juce::Colour (0xffe4dd43));
        s.setColour (juce::Slider::trackColourId, juce::Colour (0xff3a93bc));
        s.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffe74236));
        s.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff303030));
        s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff606060));
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff909090));

        // Runs after the defaults, so a test can replace the range, and before the snapshot, so
        // its changes are painted. An empty function leaves the defaults.
        if (configure)
            configure (s);

        auto image = s.createComponentSnapshot (s.getLocalBounds());
        // The snapshot paints through the look, so the slider may let go of it only afterwards.
        s.setLookAndFeel (nullptr);
        return image;
    }
}

TEST_F (KitFixture, OctSliderFillsTheTruncatedBox)
{
    struct Case
    {
        double value;
        int filledBox; // -1: none
    };

    // The box index is value + 2 cut towards zero: 1.9 gives 3.9 and so box 3, and -2.5 gives -0.5
    // and so box 0, where rounding down would give no box. The value 3.0 gives 5, past the last
    // box 4, so nothing is filled.
    for (const auto& c : { Case { -2.0, 0 }, Case { 0.0, 2 }, Case { 2.0, 4 }, Case { 1.9, 3 }, Case { -2.5, 0 }, Case { 3.0, -1 } })
    {
        const auto image = renderSlider<KovaCLAF_OctSlider> ([&c] (juce::Slider& s)
                                                             {
                                                                 // The default range of 0 to 1 would clamp most of
                                                                 // the values, so it has to be widened before the
                                                                 // value is set.
                                                                 s.setRange (-3.0, 3.0);
                                                                 s.setValue (c.value, juce::dontSendNotification);
                                                             },
                                                             100, 20, juce::Slider::LinearHorizontal);

        // Five boxes share 100 pixels, so box k is 20 wide and its middle is at k * 20 + 10: box 3
        // is sampled at x = 70.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ (argb (image.getPixelAt (k * 20 + 10, 10)), k == c.filledBox ? "0xffe4dd43" : "0xff303030") << c.value << " box " << k;
    }
}

TEST_F (KitFixture, StepSliderMarkersFollowTheirDepthsAndStayInside)
{
    const auto withMod1 = [] (double depth, bool enabled = true)
    {
        return renderSlider<KovaCLAF_Step16StepSlider> ([=] (juce::Slider& s)
                                                        {
                                                            // Puts the thumb at half height, leaving equal room
                                                            // for markers above and below.
                                                            s.setValue (0.5, juce::dontSendNotification);
                                                            s.getProperties().set ("Mod1", depth);
                                                            s.setEnabled (enabled);
                                                        });
    };

    // Depth 0 serves as the baseline: a pixel that differs from it belongs to the marker.
    const auto none = withMod1 (0.0);
    // 40 x 100: w = 38, the Mod1 marker at x = 4.3; the thumb near y = 50.
    EXPECT_NE (withMod1 (2.0).getPixelAt (4, 3), none.getPixelAt (4, 3));   // clamped at y = 1, reaching the top
    EXPECT_NE (withMod1 (-2.0).getPixelAt (4, 96), none.getPixelAt (4, 96)); // clamped at h + 1 = 99, reaching the bottom
    // A depth of 0.2 moves the marker's end about 20 pixels up from 50, so y = 10 must stay as in
    // the baseline.
    EXPECT_EQ (withMod1 (0.2).getPixelAt (4, 10), none.getPixelAt (4, 10));  // a short marker ends near y = 30
    // Both renders are disabled, so the disabled appearance itself can't account for a difference.
    EXPECT_TRUE (sameImage (withMod1 (2.0, false), withMod1 (0.0, false)));  // disabled: no markers
}

TEST_F (KitFixture, HoriSliderCaptionsShowEvenWhenDisabled)
{
    const auto named = [] (const char* name, bool enabled)
    {
        return renderSlider<KovaCLAF_HoriSlider> ([=] (juce::Slider& s)
                                                  {
                                                      s.setName (name);
                                                      // Holds the thumb at the left, at about x = 7 of
                                                      // 100, away from the centre samples.
                                                      s.setValue (0.0, juce::dontSendNotification);
                                                      s.setEnabled (enabled);
                                                  },
                                                  100, 40, juce::Slider::LinearHorizontal);
    };

    // Without a thumb in a disabled slider, the name is the only thing left to tell these renders
    // apart.
    EXPECT_FALSE (sameImage (named ("balance", false), named ("Width", false)));
    EXPECT_FALSE (sameImage (named ("balance", false), named ("shuffle", false)));
    // The centre marker's apex sits in the middle of the caption band.
    EXPECT_NE (argb (named ("balance", false).getPixelAt (50, 38)), "0xff000000");
    // A name without the centre marker leaves the background at the same point.
    EXPECT_EQ (argb (named ("Width", false).getPixelAt (50, 38)), "0xff000000");
    // Disabled: no thumb; enabled at 0 the thumb is held at 0.07 W.
    EXPECT_FALSE (sameImage (named ("Width", true), named ("Width", false)));
}

TEST_F (KitFixture, WaveSliderPicksItsWaveBySuffix)
{
    const auto wave = [] (const char* suffix, double value)
    {
        return renderSlider<KovaMod2_CLAF_WaveSlider> ([=] (juce::Slider& s)
                                                       {
                                                           // The look reads the wave number from the text
                                                           // suffix, so the suffix acts as a setting here and
                                                           // not as a unit.
                                                           s.setTextValueSuffix (suffix);
                                                           s.setValue (value, juce::dontSendNotification);
                                                       });
    };

    const auto plain = wave ("", 1.0);
    // With no wave chosen the value leaves no trace, so one plain image can serve as the baseline
    // for the other checks.
    EXPECT_TRUE (sameImage (wave ("", 0.0), plain));
    // A number without a wave behind it is drawn like an empty suffix.
    EXPECT_TRUE (sameImage (wave ("13", 1.0), plain));
    EXPECT_FALSE (sameImage (wave ("0", 1.0), plain));
    EXPECT_FALSE (sameImage (wave ("0", 1.0), wave ("4", 1.0)));

    // Value 0 with a wave: a flat line 2 pixels above the bottom.
    EXPECT_NE (wave ("4", 0.0).getPixelAt (20, 98), plain.getPixelAt (20, 98));
    // The middle stays empty, which shows that the line really lies at the bottom.
    EXPECT_EQ (wave ("4", 0.0).getPixelAt (20, 50), plain.getPixelAt (20, 50));
}

TEST_F (KitFixture, MSliderFadesWhenDisabled)
{
    const auto bar = [] (bool enabled, bool hovered)
    {
        return renderSlider<KovaCLAF_MSlider> ([=] (juce::Slider& s)
                                               {
                                                   s.setValue (0.5, juce::dontSendNotification);
                                                   s.setEnabled (enabled);
                                                   // A property stands in for the mouse, so hovering
                                                   // can be tested without moving a pointer.
                                                   s.getProperties().set ("kit_hover", hovered);
                                               },
                                               40, 100, juce::Slider::LinearVertical); // bar styles get JUCE's own outline
    };

    EXPECT_FALSE (sameImage (bar (true, false), bar (false, false)));
    EXPECT_FALSE (sameImage (bar (true, true), bar (true, false)));   // hover frame
    // Enablement wins over hovering, so a hover flag left on a disabled slider has no effect.
    EXPECT_TRUE (sameImage (bar (false, true), bar (false, false)));  // none when disabled
}
