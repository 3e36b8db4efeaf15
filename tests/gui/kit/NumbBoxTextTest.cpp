/*
 * Pins down the text that number boxes show and the way their look-and-feel classes paint them.
 * The text, sync rate and logarithmic mapping tests call plain functions with literal inputs. The
 * painting tests dress a juce::Slider in a look, snapshot it off screen and compare single pixels,
 * so size, colours and sample points in each of them belong together.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"
#include "gui/kit/laf/NumbBoxText.h"
#include "modulation/LogInterpolate.h"

namespace
{
    // Look and name together pick the format, and the suffix can switch it further: "Rate" at 0.5
    // reads as a frequency with "nosync" and as a note length with "sync".
    struct BoxCase
    {
        NumbBoxLook look;
        const char* name;
        double value;
        const char* suffix;
        const char* expected;
    };

    constexpr auto noLabel = NumbBoxLook::noLabel;
    constexpr auto mod2 = NumbBoxLook::mod2;
    constexpr auto brackets = NumbBoxLook::mod2Brackets;

    // Percentages and velocities drop their fraction: 0.756 reads 75%, and Velo 0.5 is 63.5, shown
    // as 63. Swing is centred, so 0.75 gives (0.75 - 0.5) * 200 = +50. Oct 0.7 has a plus sign
    // although its digit is 0, while 0.4 has none.
    const BoxCase boxCases[] = {
        { noLabel, "PitchShift", 7.0, "", "+7st" },
        { noLabel, "PitchShift", -3.0, "", "-3st" },
        { noLabel, "PitchShift", 0.0, "", "0st" },
        { noLabel, "Velo", 1.0, "", "127" },
        { noLabel, "Velo", 0.5, "", "63" },
        { noLabel, "Oct", 0.4, "", "0" },
        { noLabel, "Oct", 0.7, "", "+0" },
        { noLabel, "Oct", 2.0, "", "+2" },
        { noLabel, "Oct", -1.0, "", "-1" },
        { noLabel, "VeloRatio", 1.0, "", "x100" },
        { noLabel, "Range", 0.42, "", "42" },
        { noLabel, "Gate", 0.5, "", "50%" },
        { noLabel, "Anything", 0.756, "", "75%" },
        { noLabel, "", 0.756, "", "75%" },
        { mod2, "Rate", 1.0, "nosync", "20Hz" },
        { mod2, "Rate", 0.5, "nosync", "0.447Hz" },
        { mod2, "Rate", 0.0, "sync", "16/1" },
        { mod2, "Rate", 0.5, "sync", "1/2T" },
        { mod2, "LFO Rate", 1.0, "", "1/64" },
        { mod2, "SAH Rate", 1.0, "nosync", "300Hz" },
        { mod2, "Smth", 0.5, "", "Smth 50%" },
        { mod2, "Percent", 0.25, "", "25%" },
        { mod2, "Offset", 0.0, "", "-100%" },
        { mod2, "Offset", 1.0, "", "100%" },
        { mod2, "Depth", 0.3, "", "Depth" },
        { brackets, "Swing", 0.5, "", "Swg   000%" },
        { brackets, "Swing", 0.75, "", "Swg   +050%" },
        { brackets, "Swing", 0.4, "", "Swg   -020%" },
        { brackets, "stepratemode2", 0.0, "", "x0.1" },
        { brackets, "stepratemode2", 0.5, "", "x1" },
        { brackets, "stepratemode2", 1.0, "", "x20" },
        { brackets, "Start ", 0.0, "", "Start  1" },
        { brackets, "Size ", 15.0, "", "Size  16" },
        { brackets, "loopSpdHz", 1.0, "", "10 Hz" },
        { brackets, "Loop", 0.2, "", "Loop" },
        { NumbBoxLook::chainerStep, "", 0.0, "", "1" },
        { NumbBoxLook::chainerStep, "", 15.0, "", "16" },
    };
}

TEST (NumbBoxText, ReadsInTheKitsFormats)
{
    // "own" is passed as the slider's own text. No row expects it, so a format that fell back to
    // that text would fail here.
    for (const auto& c : boxCases)
        EXPECT_EQ (getBoxText (c.look, { c.name, c.value, c.suffix, "own" }).text, c.expected)
            << c.name << " " << c.value << " " << c.suffix;
}

TEST (NumbBoxText, BoxesThatFormatThemselvesShowTheSlidersText)
{
    EXPECT_EQ (getBoxText (noLabel, { "Clock", 3.0, "", "1/16" }).text, "1/16");
    EXPECT_EQ (getBoxText (noLabel, { "RecLeng", 3.0, "", "4 bars" }).factor, 0.7f);
    EXPECT_EQ (getBoxText (NumbBoxLook::minMax, { "x", 3.0, "", "C3" }).text, "C3");
    EXPECT_EQ (getBoxText (NumbBoxLook::noteEcho, { "x", 3.0, "", "+3" }).text, "+3");
}

TEST (NumbBoxText, SyncRateNamesRunFromSixteenBarsToASixtyFourth)
{
    EXPECT_EQ (syncRateName (0.0), "16/1");
    EXPECT_EQ (syncRateName (1.0), "1/64");
    EXPECT_EQ (syncRateName (0.5), "1/2T");
    // Values outside 0 to 1 have no name and read empty. NaN needs its own case because it
    // compares false with both bounds, so a plain "below 0 or above 1" check would let it through.
    EXPECT_EQ (syncRateName (-0.1), "");
    EXPECT_EQ (syncRateName (1.5), "");
    EXPECT_EQ (syncRateName (std::numeric_limits<double>::quiet_NaN()), "");
}

TEST (LogInterpolate, MapsTheEndsOntoTheBounds)
{
    EXPECT_NEAR (logInterpolate (0.0, 0.01, 20.0), 0.01, 1e-8);
    EXPECT_NEAR (logInterpolate (1.0, 0.01, 20.0), 20.0, 1e-5);
    // The midpoint is the geometric mean of the bounds, sqrt (0.01 * 20) = 0.447, the same figure
    // the "Rate" row shows for 0.5 without sync.
    EXPECT_NEAR (logInterpolate (0.5, 0.01, 20.0), std::sqrt (0.2), 1e-6);
    EXPECT_NEAR (logInterpolateF (1.0f, 0.01f, 10.0f), 10.0f, 1e-5f);
}

TEST_F (KitFixture, PitchRndBarIsTrackColourAtAQuarterAlpha)
{
    const SpinLockedShared<KovaCLAF_NumbBoxSliderNoLabel> look;
    juce::Slider box;
    box.setLookAndFeel (&look.get());
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setName ("Pitch Rnd");
    box.setRange (0.0, 1.0);
    box.setValue (0.5);
    box.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    box.setColour (juce::Slider::trackColourId, juce::Colours::white);
    // Black text on the black background cannot light the pixel sampled beyond the value.
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    box.setSize (200, 20);

    // White at a quarter alpha over black is 255 / 4, or 63 (0x3f) per channel. Half of 200 pixels
    // is 100, so x = 6 and x = 150 lie on either side of the value.
    EXPECT_EQ (argb (pixelOf (box, 6, 10)), "0xff3f3f3f");  // inside the bar, clear of the outline and text
    EXPECT_EQ (argb (pixelOf (box, 150, 10)), "0xff000000"); // beyond the value

    box.setEnabled (false); // disabled: a darker fill and no bar
    EXPECT_EQ (argb (pixelOf (box, 6, 10)), argb (juce::Colours::black.darker (0.2f)));
    box.setLookAndFeel (nullptr);
}

TEST_F (KitFixture, TinyBoxesCanBeDrawnAgainAfterward)
{
    // Both looks live outside the loop, and each draws the tiny box and then the normal one, so
    // anything a look kept from the first drawing would show in the second.
    const SpinLockedShared<KovaCLAF_ChainerStepNumbBoxSliderl> chainer;
    const SpinLockedShared<KovaMod2_CLAF_NumbBoxSlider2> brackets;

    for (auto* look : std::initializer_list<juce::LookAndFeel*> { &chainer.get(), &brackets.get() })
    {
        juce::Slider box;
        box.setLookAndFeel (look);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
        box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::white);

        box.setSize (2, 2);
        juce::ignoreUnused (box.createComponentSnapshot (box.getLocalBounds()));

        // A normal box afterwards still gets its outline: nothing collapsed.
        box.setSize (60, 20);
        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        // The background adds no brightness, so a white outline on either of the two corner pixels
        // is enough to pass.
        EXPECT_GT (image.getPixelAt (1, 1).getBrightness() + image.getPixelAt (0, 0).getBrightness(), 0.1f);
        box.setLookAndFeel (nullptr);
    }
}
