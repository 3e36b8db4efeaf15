/*
 * Checks menu looks by their text layout numbers and by pixels of painted boxes and popup items.
 * renderBox paints a whole combo box through a look, while renderItem calls the look's item
 * drawing directly on a clear image. Looks are passed in by reference, so a test can paint twice
 * with one instance and see whether the first paint affects the second.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_MenuStyles.h"

namespace
{
    template <typename Look>
    juce::Image renderBox (Look& look, int w, int h, bool enabled = true)
    {
        juce::Component parent;
        juce::ComboBox box;
        parent.setSize (w, h);
        parent.addAndMakeVisible (box);
        box.setBounds (0, 0, w, h);
        box.setLookAndFeel (&look);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff3a93bc));
        box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
        box.setEnabled (enabled);
        auto image = box.createComponentSnapshot (box.getLocalBounds());
        // The box is local and the look belongs to the caller, so they are parted once the
        // snapshot is taken.
        box.setLookAndFeel (nullptr);
        return image;
    }

    juce::Image renderItem (KovaMod2_CLAF_FlatMenu& look, bool active, bool highlighted)
    {
        // Starts fully transparent, so an item that isn't filled leaves alpha 0 behind.
        juce::Image image (juce::Image::ARGB, 100, 20, true);
        juce::Graphics g (image);
        look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
        look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff3a93bc));
        look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::black);
        look.drawPopupMenuItem (g, { 0, 0, 100, 20 }, false, active, highlighted, false, false, "Item", {}, nullptr, nullptr);
        return image;
    }
}

TEST (MenuStyles, PopupItemFontHeights)
{
    EXPECT_FLOAT_EQ (KovaMod2_CLAF_FlatMenu::popupItemFontHeight (26), 19.0f);
    // Here the result is two thirds of the height; at 26 that would be 17.33, but 19 is expected,
    // so the ratio isn't constant.
    EXPECT_NEAR (KovaMod2_CLAF_FlatMenu::popupItemFontHeight (10), 6.6667f, 1.0e-3);
}

TEST (MenuStyles, TextLayoutsPerStyle)
{
    KovaCLAF_CcMenu cc;
    KovaCLAF_SeqStepMenu seq;
    KovaMod2_CLAF_FlatMenu flat;
    KovaMod2_CLAF_StepLfoFlatMenu stepLfo;

    EXPECT_EQ (cc.textLayoutFor (100, 20).bounds, juce::Rectangle<int> (2, 0, 80, 20));
    // At height 20 the text is 0.75 * 20 = 15 points here and 0.6 * 20 = 12 in the next style.
    EXPECT_FLOAT_EQ (cc.textLayoutFor (100, 20).pointHeight, 15.0f);
    EXPECT_FLOAT_EQ (seq.textLayoutFor (100, 20).pointHeight, 12.0f);
    EXPECT_EQ (flat.textLayoutFor (100, 20).bounds, juce::Rectangle<int> (1, 1, 80, 19));
    EXPECT_EQ (flat.textLayoutFor (100, 20).justification, juce::Justification::centredLeft);
    // The box less one pixel on all four sides.
    EXPECT_EQ (stepLfo.textLayoutFor (100, 20).bounds, juce::Rectangle<int> (1, 1, 98, 18));
}

TEST_F (KitFixture, StepLfoBoxKeepsItsCutCornerAfterAZeroSizeBox)
{
    auto look = acquireSharedStepLfoFlatMenuLaf();
    // A look that scaled a stored outline in place would lose its shape at size zero, and the next
    // paint would show it.
    renderBox (look.get(), 0, 0);
    const auto image = renderBox (look.get(), 40, 10);
    EXPECT_EQ (argb (image.getPixelAt (20, 5)), "0xff3a93bc");
    // The bottom right pixel lies in the cut corner and shows the background.
    EXPECT_EQ (argb (image.getPixelAt (39, 9)), "0xff000000");
}

TEST_F (KitFixture, CcBoxDarkensWhenDisabled)
{
    SpinLockedShared<KovaCLAF_CcMenu> look;
    EXPECT_EQ (argb (renderBox (look.get(), 100, 20).getPixelAt (1, 1)), "0xff000000");
    // The arrows: white at 0.8 enabled, at 0.3 disabled.
    EXPECT_NE (renderBox (look.get(), 100, 20, false).getPixelAt (90, 6), renderBox (look.get(), 100, 20).getPixelAt (90, 6));
}

TEST_F (KitFixture, DisabledHighlightedItemIsNotFilled)
{
    SpinLockedShared<KovaMod2_CLAF_FlatMenu> look;
    // Sampled near the corner, away from the item's text.
    EXPECT_EQ (argb (renderItem (look.get(), true, true).getPixelAt (2, 2)), "0xff3a93bc");
    EXPECT_EQ (renderItem (look.get(), false, true).getPixelAt (2, 2).getAlpha(), 0);
}
