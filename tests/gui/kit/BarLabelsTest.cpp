/*
 * Checks label looks by the pixels they paint. Nearly all the checks go through renderLabel, which
 * draws one label off-screen in the look named by its template argument; the tests then read
 * single pixels or compare whole images. White on black is the default colouring, so a pixel's
 * brightness shows the alpha it was drawn at, and whiteOverBlack supplies the matching reference
 * value.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_BarLabels.h"

namespace
{
    // The label sits in a parent of the same size so that configure can reach getParentComponent()
    // and disable it; a JUCE component counts as disabled when its parent is. The look is declared
    // first and so outlives the label that points at it.
    template <typename Look>
    juce::Image renderLabel (const juce::String& text, std::function<void (juce::Label&)> configure = {}, int w = 60, int h = 20)
    {
        SpinLockedShared<Look> look;
        juce::Component parent;
        juce::Label label ({}, text);
        parent.setSize (w, h);
        parent.addAndMakeVisible (label);
        label.setBounds (0, 0, w, h);
        label.setLookAndFeel (&look.get());
        label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
        label.setColour (juce::Label::textColourId, juce::Colours::white);

        // Runs after the defaults and before the snapshot, so a test can override the colours, set
        // properties or change the parent.
        if (configure)
            configure (label);

        auto image = label.createComponentSnapshot (label.getLocalBounds());
        label.setLookAndFeel (nullptr);
        return image;
    }


    // Blends through juce::Graphics instead of calculating the value, so rounding follows the
    // renderer. The base is opaque black, so the result is an opaque grey.
    juce::Colour whiteOverBlack (juce::uint8 alpha)
    {
        juce::Image reference (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.fillRect (0, 0, 1, 1);
        return reference.getPixelAt (0, 0);
    }
}

TEST_F (KitFixture, MenuLabelFillsItsPlate)
{
    // The label's background colour is black here, so the grey has to come from the look. The
    // second render samples x = 55 of 60, near the right edge, to show that the plate also spans a
    // label with text.
    EXPECT_EQ (argb (renderLabel<KovaCLAF_MenuLabel> ("").getPixelAt (30, 10)), "0xff4a4b4c");
    EXPECT_EQ (argb (renderLabel<KovaCLAF_MenuLabel> ("Init").getPixelAt (55, 10)), "0xff4a4b4c");
}

TEST_F (KitFixture, SliderLabelFadesInsideADisabledParent)
{
    // Takes the maximum because antialiased glyph edges are darker than the glyph's core. Red
    // alone is enough, since white over black gives equal channels.
    const auto brightest = [] (const juce::Image& image)
    {
        juce::uint8 most = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = juce::jmax (most, image.getPixelAt (x, y).getRed());

        return most;
    };

    // White text over black: fully covered glyph pixels show the alpha the text was drawn at.
    const auto disabled = renderLabel<KovaCLAF_SliderLabel> ("Rate", [] (juce::Label& l) { l.getParentComponent()->setEnabled (false); });
    EXPECT_EQ (brightest (disabled), whiteOverBlack (89).getRed());

    // An enabled label is drawn opaque even when its text colour is not.
    const auto enabled = renderLabel<KovaCLAF_SliderLabel> ("Rate", [] (juce::Label& l)
                                                            { l.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 89)); });
    EXPECT_EQ (brightest (enabled), 255);
}

TEST_F (KitFixture, SecLabel4ReadsItsFaceAndSize)
{
    const auto props = [] (const char* face, const char* size)
    {
        return [=] (juce::Label& l)
        {
            l.getProperties().set ("fontface", face);
            l.getProperties().set ("fontsize", size);
        };
    };

    // Without properties the look must match "Medium" at "0.8", which pins those as its defaults;
    // the "Bold" case proves that the properties are read at all.
    const auto plain = renderLabel<KovaCLAF_SecLabel4> ("Record");
    EXPECT_TRUE (sameImage (plain, renderLabel<KovaCLAF_SecLabel4> ("Record", props ("Medium", "0.8"))));
    EXPECT_FALSE (sameImage (plain, renderLabel<KovaCLAF_SecLabel4> ("Record", props ("Bold", "0.5"))));
}

TEST_F (KitFixture, IconAndLampLabelsIgnoreTheirText)
{
    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_InfoSvgLabel> ("abc", {}, 20, 20), renderLabel<KovaCLAF_InfoSvgLabel> ("", {}, 20, 20)));
    EXPECT_TRUE (sameImage (renderLabel<KovaMod2_CLAF_StepLedLabel> ("abc"), renderLabel<KovaMod2_CLAF_StepLedLabel> ("")));

    // The lamp: background inside, a frame in the text colour.
    const auto lamp = renderLabel<KovaMod2_CLAF_StepLedLabel> ("", [] (juce::Label& l)
                                                              { l.setColour (juce::Label::backgroundColourId, juce::Colour (0xffe4dd43)); });
    EXPECT_EQ (argb (lamp.getPixelAt (30, 10)), "0xffe4dd43");
    EXPECT_EQ (argb (lamp.getPixelAt (0, 10)), "0xffffffff");
}

TEST_F (KitFixture, SectionLabelFrameIsAtAlpha127)
{
    // The frame takes the white text colour at alpha 127 over the black background; x = 0 is the
    // label's left edge.
    EXPECT_EQ (argb (renderLabel<KovaMod2_CLAF_SectionLabel> ("").getPixelAt (0, 10)), argb (whiteOverBlack (127)));
}

TEST_F (KitFixture, TooltipLabelEditsInTheLabelsOwnFont)
{
    SpinLockedShared<KovaCLAF_TooltipLabel> look;
    juce::Label label;
    label.setFont (juce::Font (23.0f));
    EXPECT_EQ (look->getLabelFont (label), juce::Font (23.0f));

    // Text at alpha 179: a long tooltip still draws, squeezed rather than cut to dots at half scale.
    EXPECT_FALSE (sameImage (renderLabel<KovaCLAF_TooltipLabel> ("Mod depth of this parameter, right click to assign"),
                             renderLabel<KovaCLAF_TooltipLabel> ("")));
}
