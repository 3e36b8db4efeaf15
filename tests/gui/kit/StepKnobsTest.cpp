/*
 * Checks the layout arithmetic of ring knobs and then one drawing rule of KovaCLAF_SeqCtrlKnob.
 * The geometry tests need no component: they pass sizes and factors and compare the returned
 * areas. The drawing test takes snapshots of two sliders that differ in name alone and counts the
 * pixels that differ.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_StepKnobs.h"

TEST (StepKnobGeometry, NoLabelKnobUsesTheFullHeight)
{
    const auto g = computeRingKnobGeometry (30, 30, 30.0f, { 1.0f, 0.8f });
    EXPECT_EQ (g.knobArea, juce::Rectangle<float> (2.0f, 3.0f, 26.0f, 26.0f));
    EXPECT_FLOAT_EQ (g.radius, 13.0f);
    EXPECT_FLOAT_EQ (g.centreX, 15.0f);
    EXPECT_FLOAT_EQ (g.centreY, 16.0f);
}

TEST (StepKnobGeometry, SeqCtrlKnobAreas)
{
    const auto g = computeRingKnobGeometry (40, 60, 40.0f, { 0.95f, 0.8f });
    // The radii in both tests fit (width / 2 - 2) times the first factor: 13 * 1.0 for width 30,
    // and 18 * 0.95 = 17.1 here, which a float can't hold exactly, hence the tolerance.
    EXPECT_NEAR (g.radius, 17.1f, 1e-4f);
    EXPECT_EQ (KovaCLAF_SeqCtrlKnob::valueArea (g.knobArea), juce::Rectangle<int> (10, 4, 21, 34));
    EXPECT_EQ (KovaCLAF_SeqCtrlKnob::captionBand (g, 40, 60), juce::Rectangle<int> (0, 44, 40, 10));
    EXPECT_EQ (KovaCLAF_SeqCtrlKnob::sideLabelBand (g, 40, 60), juce::Rectangle<int> (2, 35, 36, 10));
}

namespace
{
    struct SeqCtrlSlider : public juce::Slider
    {
        explicit SeqCtrlSlider (const juce::String& name)
        {
            setName (name);
            setLookAndFeel (&look.get());
            setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
            setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
            setRange (0.0, 100.0, 1.0);
            setValue (0.0, juce::dontSendNotification); // pointer straight at the start of travel
            setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
            setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
            setSize (40, 60);
        }

        // Members are destroyed before the Slider base, so the look must be detached while it
        // still exists.
        ~SeqCtrlSlider() override { setLookAndFeel (nullptr); }

        SpinLockedShared<KovaCLAF_SeqCtrlKnob> look;
    };
}

TEST_F (KitFixture, SeqCtrlKnobNamedResetHasNoPointer)
{
    // Same caption length, so only the pointer can differ in the knob area.
    SeqCtrlSlider reset ("Reset"), other ("Rezet");
    const auto ir = reset.createComponentSnapshot (reset.getLocalBounds());
    const auto io = other.createComponentSnapshot (other.getLocalBounds());
    int differencesInKnob = 0;

    // The rows end at 37, above the caption band that starts at row 44 for this size, so the
    // differing letters of the captions stay out of the count.
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 40; ++x)
            differencesInKnob += ir.getPixelAt (x, y) != io.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (differencesInKnob, 0);
}
