/*
 * Checks how several rotary and bar looks turn a slider's value into text, fills and arcs. Dressed
 * sets up a slider with a fixed angle range and colours, and the tests snapshot it and compare
 * pixels with a known colour or with a second slider that differs in one input. The sample points
 * follow from the size and value given to each slider.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"

namespace
{
    template <typename Look>
    struct Dressed : public juce::Slider
    {
        Dressed (const juce::String& name, double value, int w, int h)
        {
            setName (name);
            setLookAndFeel (&look.get());
            setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
            // The value angle is (1.2 + 1.6 * value) * pi: 0.5 points straight up at 2 pi, 0.53
            // gives 2.048 pi and 0.8 gives 2.48 pi. The tests below rely on these angles.
            setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
            setRange (0.0, 1.0, 0.0);
            setValue (value, juce::dontSendNotification);
            setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
            setColour (juce::Slider::trackColourId, juce::Colour (0xff0073a8));
            setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
            setSize (w, h);
        }

        // The look is a member, so it is destroyed before the juce::Slider base; the slider has to
        // let go of it first.
        ~Dressed() override { setLookAndFeel (nullptr); }

        SpinLockedShared<Look> look;
    };
}

TEST (KovaCLAF_SmthSlider, ValueTextHasThreeDigits)
{
    // The fraction is dropped, so 0.999 is 99.9 and reads 099, not 100.
    const std::pair<double, const char*> cases[] = { { 0.05, "005 %" }, { 1.0, "100 %" }, { 0.0, "000 %" }, { 0.999, "099 %" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (KovaCLAF_SmthSlider::valueText (value), text) << value;
}

TEST_F (KitFixture, ProbSliderFillsItsShareOfTheWidth)
{
    Dressed<KovaCLAF_ProbSlider> half ("Prob", 0.5, 100, 20);
    EXPECT_EQ (argb (pixelOf (half, 25, 10)), "0xff0073a8");
    EXPECT_EQ (argb (pixelOf (half, 75, 10)), "0xff202020");

    half.setEnabled (false); // a disabled slider shows only its background
    EXPECT_EQ (argb (pixelOf (half, 25, 10)), "0xff202020");
}

TEST_F (KitFixture, FlatKnobLeavesAGapAtTheBipolarCentre)
{
    // At 0.5 a bipolar knob draws no value arc; just past 0.52 the arc starts at 2.03 pi.
    Dressed<KovaCLAF_FlatKnob> centre ("Shift", 0.5, 60, 70), off ("Shift", 0.53, 60, 70);
    const auto a = centre.createComponentSnapshot (centre.getLocalBounds());
    const auto b = off.createComponentSnapshot (off.getLocalBounds());

    // Just right of the top, on the value arc's radius: lit only past 0.52.
    const auto r = 0.5f * 56.0f, cx = 2.0f + r, cy = 2.0f + r;
    const auto angle = 2.04f * juce::MathConstants<float>::pi; // inside 2.03 pi .. a (2.048 pi)
    // With r = 28 and the centre at (30, 30), the offset is 26.6 pixels at 0.04 pi right of the
    // top, which lands on pixel (33, 4).
    const auto px = juce::roundToInt (cx + 0.95f * r * std::sin (angle)), py = juce::roundToInt (cy - 0.95f * r * std::cos (angle));
    EXPECT_NE (a.getPixelAt (px, py), b.getPixelAt (px, py));
}

TEST_F (KitFixture, HexaRingsStopAtTheirLimits)
{
    // From the value angle 2.48 pi (p = 0.8) a depth of 0.5 or 1 would pass 2.55 pi: both stop there.
    Dressed<KovaCLAF_HexaKnob> half ("Pitch", 0.8, 50, 60), full ("Pitch", 0.8, 50, 60), none ("Pitch", 0.8, 50, 60);
    half.getProperties().set ("Mod1", 0.5);
    full.getProperties().set ("Mod1", 1.0);
    half.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::red);
    full.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::red);

    const auto a = half.createComponentSnapshot (half.getLocalBounds());
    const auto b = full.createComponentSnapshot (full.getLocalBounds());
    const auto c = none.createComponentSnapshot (none.getLocalBounds());
    // Equal images alone would also pass if no ring were drawn at all, so the slider without a
    // depth proves that one is visible.
    bool same = true, ringShows = false;

    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 50; ++x)
        {
            same = same && a.getPixelAt (x, y) == b.getPixelAt (x, y);
            ringShows = ringShows || a.getPixelAt (x, y) != c.getPixelAt (x, y);
        }

    EXPECT_TRUE (same);
    EXPECT_TRUE (ringShows);
}
