#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_StepLabels.h"

namespace
{
    /** Draws a label dressed in the shared look; configure may set its text, justification or
        properties. Background black, text white. */
    template <typename Look>
    juce::Image renderLabel (const juce::String& text, std::function<void (juce::Label&)> configure = {}, int w = 60, int h = 20)
    {
        SpinLockedShared<Look> look;
        juce::Label label ({}, text);
        label.setSize (w, h);
        label.setLookAndFeel (&look.get());
        label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setJustificationType (juce::Justification::centred);

        if (configure)
            configure (label);

        auto image = label.createComponentSnapshot (label.getLocalBounds());
        label.setLookAndFeel (nullptr);
        return image;
    }


    /** An image the size of the label filled with its black background only. */
    juce::Image backgroundOnly (int w = 60, int h = 20)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (juce::Colours::black);
        return image;
    }
}

TEST (StepLabelText, ValueReadOutsSignTheValueAndFloorIt)
{
    struct Case
    {
        const char* input;
        const char* semitones;
        const char* octaves;
    };

    const Case cases[] = { { "0.5", "+0 st", "+0 oct" },  { "0", "0 st", "0 oct" },     { "-0.5", "-1 st", "-1 oct" },
                           { "3", "+3 st", "+3 oct" },    { "-2", "-2 st", "-2 oct" },  { "abc", "0 st", "0 oct" },
                           { "11.9", "+11 st", "+11 oct" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (KovaCLAF_TpLabel::formatValueText (c.input), juce::String (c.semitones)) << c.input;
        EXPECT_EQ (KovaCLAF_OctLabel::formatValueText (c.input), juce::String (c.octaves)) << c.input;
    }
}

TEST_F (KitFixture, ValueLabelsDrawTheirFormattedText)
{
    // Same font, body and fitting as the number label, so the formatted text must render alike.
    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_TpLabel> ("0.5"), renderLabel<KovaCLAF_NumbLabel> ("+0 st")));
    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_OctLabel> ("abc"), renderLabel<KovaCLAF_NumbLabel> ("0 oct")));
    EXPECT_FALSE (sameImage (renderLabel<KovaCLAF_OctLabel> ("abc"), renderLabel<KovaCLAF_NumbLabel> ("abc")));
}

TEST_F (KitFixture, EuclidRangeLabelAlwaysDrawsModRangeCentredLeft)
{
    const auto fromOther = renderLabel<KovaCLAF_EuclidModRangeLabel> ("xyz");
    const auto fromOwn = renderLabel<KovaCLAF_EuclidModRangeLabel> ("Mod Range", [] (juce::Label& l)
                                                                    { l.setJustificationType (juce::Justification::centredRight); });
    EXPECT_TRUE (sameImage (fromOther, fromOwn));
    EXPECT_FALSE (sameImage (fromOther, backgroundOnly()));
    // Centred left: the text starts at the left edge, the right end of a wide label stays empty.
    const auto wide = renderLabel<KovaCLAF_EuclidModRangeLabel> ("xyz", {}, 200, 20);
    EXPECT_EQ (argb (wide.getPixelAt (195, 10)), "0xff000000");
}

TEST_F (KitFixture, SeqPitchLabelFadesOnlyItsFrame)
{
    juce::Image reference (juce::Image::ARGB, 1, 1, true);
    {
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 76));
        g.fillRect (0, 0, 1, 1);
    }

    const auto image = renderLabel<KovaCLAF_SeqPitchLabel> ("C#3");
    EXPECT_EQ (argb (image.getPixelAt (0, 10)), argb (reference.getPixelAt (0, 0)));
    EXPECT_EQ (argb (image.getPixelAt (30, 0)), argb (reference.getPixelAt (0, 0)));

    // Inside the frame the note name is drawn exactly as the unframed step label draws it, at full colour.
    const juce::Rectangle<int> inside (1, 1, image.getWidth() - 2, image.getHeight() - 2);
    EXPECT_TRUE (sameImage (image.getClippedImage (inside),
                            renderLabel<KovaCLAF_StepLabel> ("C#3").getClippedImage (inside)));
}

TEST_F (KitFixture, MultilineLabelWithoutTextDrawsOnlyItsBackground)
{
    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_MultilineLabel> (""), backgroundOnly()));
    EXPECT_FALSE (sameImage (renderLabel<KovaCLAF_MultilineLabel> ("Learn a CC"), backgroundOnly()));

    // The face and size properties change the drawing.
    const auto logo = renderLabel<KovaCLAF_MultilineLabel> ("Learn a CC", [] (juce::Label& l)
                                                           {
                                                               l.getProperties().set ("fontface", "Logo");
                                                               l.getProperties().set ("fontsize", "0.5");
                                                           });
    EXPECT_FALSE (sameImage (logo, renderLabel<KovaCLAF_MultilineLabel> ("Learn a CC")));
}

TEST_F (KitFixture, HexaStepLedDrawsOnlyAnInsetDot)
{
    // 20x20: the dot spans 3..17 in both directions; outside it nothing is painted at all.
    const auto image = renderLabel<KovaCLAF_HexaStepLedLabel> ("7", {}, 20, 20);
    EXPECT_EQ (argb (image.getPixelAt (10, 10)), "0xffffffff");
    EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (KitFixture, HexaMsliderLabelDrawsGlyphsOnlyForItsTextsWhenSvgIsSet)
{
    const auto withSvg = [] (juce::Label& l) { l.getProperties().set ("SVG", 1); };

    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_HexaMsliderLabel> (">>", withSvg), backgroundOnly()));
    EXPECT_TRUE (sameImage (renderLabel<KovaCLAF_HexaMsliderLabel> (">>"), renderLabel<KovaCLAF_SecLabel3> (">>")));

    for (const auto* text : { ">", "<", "=", "?", "C" })
    {
        const auto glyph = renderLabel<KovaCLAF_HexaMsliderLabel> (text, withSvg);
        EXPECT_FALSE (sameImage (glyph, backgroundOnly())) << text;
        EXPECT_FALSE (sameImage (glyph, renderLabel<KovaCLAF_SecLabel3> (text))) << text;
    }

    // Each text picks its own glyph.
    EXPECT_FALSE (sameImage (renderLabel<KovaCLAF_HexaMsliderLabel> (">", withSvg),
                             renderLabel<KovaCLAF_HexaMsliderLabel> ("<", withSvg)));
}

TEST_F (KitFixture, FittedLabelsDifferOnlyByTheirFonts)
{
    // Each fitted look uses its own font: no two of them draw the same text alike.
    const std::vector<juce::Image> images { renderLabel<KovaCLAF_StepLabel> ("12"),      renderLabel<KovaCLAF_ButtonModLabel> ("12"),
                                            renderLabel<KovaCLAF_SecLabel3> ("12"),      renderLabel<KovaCLAF_NumbLabel> ("12"),
                                            renderLabel<KovaCLAF_TwoLinesLabel> ("12"),  renderLabel<KovaCLAF_MidiTrigLabel> ("12"),
                                            renderLabel<KovaCLAF_SnapButtonLabel> ("12") };

    for (size_t i = 0; i < images.size(); ++i)
    {
        EXPECT_FALSE (sameImage (images[i], backgroundOnly())) << i;

        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_FALSE (sameImage (images[i], images[j])) << i << " " << j;
    }
}
