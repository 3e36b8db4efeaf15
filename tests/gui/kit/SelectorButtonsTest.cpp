/*
 * Draws buttons in one look and compares single pixels, to check when the button is filled and
 * whether a size property affects its chevron. A JUCE component does not own its look, so each
 * test keeps the look alive throughout and detaches it at the end.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"

TEST_F (KitFixture, SeqDirButtonIsFilledOnlyWhenEnabled)
{
    SpinLockedShared<KovaCLAF_SeqDirButton> look;
    juce::Component parent;
    juce::TextButton button ("Step");
    parent.addAndMakeVisible (button);
    parent.setSize (60, 30);
    button.setBounds (0, 0, 60, 30);
    button.setLookAndFeel (&look.get());
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    // Without a text, the pixel at the centre shows the fill and not a letter.
    button.setButtonText ({});
    button.setToggleState (true, juce::dontSendNotification);

    EXPECT_EQ (argb (pixelOf (button, 30, 15)), "0xffdddddd");

    // Disabling the parent is enough, as a JUCE component counts as enabled only while its parents
    // are. The toggle stays on, so only the enabled state changes the fill.
    parent.setEnabled (false);
    EXPECT_EQ (argb (pixelOf (button, 30, 15)), "0xff202020"); // only the outline, in On.darker (0.7)
    EXPECT_EQ (argb (pixelOf (button, 30, 0)), argb (juce::Colour (0xffdddddd).darker (0.7f)));
    button.setLookAndFeel (nullptr);
}

TEST_F (KitFixture, ChevronTextsIgnoreTheFontSizeFactor)
{
    SpinLockedShared<KovaCLAF_SeqDirButton> look;
    juce::TextButton plain (">"), scaled (">");
    scaled.getProperties().set ("fontsizefactor", "0.1");

    for (auto* b : { &plain, &scaled })
    {
        b->setLookAndFeel (&look.get());
        b->setSize (40, 30);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    }

    const auto a = plain.createComponentSnapshot (plain.getLocalBounds());
    const auto b = scaled.createComponentSnapshot (scaled.getLocalBounds());
    EXPECT_EQ (a.getPixelAt (20, 15), b.getPixelAt (20, 15));
    EXPECT_NE (a.getPixelAt (20, 15), a.getPixelAt (2, 15)); // the chevron is there
    plain.setLookAndFeel (nullptr);
    scaled.setLookAndFeel (nullptr);
}
