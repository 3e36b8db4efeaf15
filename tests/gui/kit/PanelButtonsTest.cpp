/*
 * Renders single buttons off screen, each in one panel look, and checks chosen pixels for colour,
 * alpha or difference. The render helper builds the button, applies shared default colours, lets
 * the test adjust the button and returns the snapshot, so a test states only what differs from the
 * defaults.
 */
#include "KitFixture.h"

#include "gui/kit/laf/KovaCLAF_PanelButtons.h"

namespace
{
    template <typename Look>
    juce::Image render (const juce::String& text, std::function<void (juce::TextButton&)> configure = {}, int w = 40, int h = 30)
    {
        SpinLockedShared<Look> look;
        // The button gets a parent so that a test can disable it from above: a JUCE component
        // counts as disabled while its parent is.
        juce::Component parent;
        juce::TextButton b (text);
        parent.addAndMakeVisible (b);
        parent.setSize (w, h);
        b.setBounds (0, 0, w, h);
        b.setLookAndFeel (&look.get());
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff3a93bc));

        // Runs after the defaults so that a test's own colours win. The check is needed because
        // calling an empty std::function throws.
        if (configure)
            configure (b);

        auto image = b.createComponentSnapshot (b.getLocalBounds());
        b.setLookAndFeel (nullptr);
        return image;
    }
}

TEST_F (KitFixture, NoteEchoStepReplacesTheAlpha)
{
    const auto halfTransparentOn = [] (juce::TextButton& b)
    {
        // Alpha 0x80 is about half. Were it kept, the fill would blend with what lies beneath
        // instead of giving the opaque 0xff3a93bc expected below.
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0x803a93bc));
        b.setToggleState (true, juce::dontSendNotification);
    };

    EXPECT_EQ (argb (render<KovaCLAF_NoteEchoOnOffButton> ("", halfTransparentOn).getPixelAt (20, 15)), "0xff3a93bc");
}

TEST_F (KitFixture, MidiMapOutlineIsAtAlpha179)
{
    // Highlighted, the 3.0 outline covers the edge pixel fully: on-colour at alpha 179 over black.
    const auto image = render<KovaCLAF_MidiMapButton> ("Map", [] (juce::TextButton& b)
                                                       {
                                                           b.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
                                                           // Sets the hover state directly, with no mouse
                                                           // involved.
                                                           b.setState (juce::Button::buttonOver);
                                                       });
    // The expected colour is painted through juce::Graphics too, so it gets JUCE's own blending
    // and rounding. Red, for instance, is 228 * 179 / 255, about 160.
    juce::Image reference (juce::Image::ARGB, 1, 1, true);
    {
        juce::Graphics g (reference);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colour (0xffe4dd43).withAlpha ((juce::uint8) 179));
        g.fillRect (0, 0, 1, 1);
    }
    EXPECT_EQ (argb (image.getPixelAt (20, 0)), argb (reference.getPixelAt (0, 0)));
}

TEST_F (KitFixture, LfoButtonIgnoresDashesAndDisabledGlyphs)
{
    const auto hoverable = [] (const char* text, bool enabled)
    {
        return render<KovaCLAF_LfoButton> (text, [enabled] (juce::TextButton& b)
                                           {
                                               b.setState (juce::Button::buttonOver);
                                               b.getParentComponent()->setEnabled (enabled);
                                           });
    };

    // "----" never shows the 2.0 ring: its edge stays at the 0.6 stroke.
    EXPECT_NE (hoverable ("----", true).getPixelAt (20, 1), hoverable ("Sync", true).getPixelAt (20, 1));

    // Disabled: background only, no glyph.
    const auto disabledSync = render<KovaCLAF_LfoButton> ("Sync", [] (juce::TextButton& b) { b.getParentComponent()->setEnabled (false); });
    const auto disabledOther = render<KovaCLAF_LfoButton> ("Other", [] (juce::TextButton& b) { b.getParentComponent()->setEnabled (false); });
    // The two labels differ, so a glyph drawn at the centre for just one of them would show up as
    // a difference.
    EXPECT_EQ (disabledSync.getPixelAt (20, 15), disabledOther.getPixelAt (20, 15));
}

TEST_F (KitFixture, ModPanelPopupPaintsNothingButItsGlyphAwayFromTheMouse)
{
    const auto image = render<KovaCLAF_ModPanelPopupButton> ("");
    // The helper sets an opaque button colour, so zero alpha here means the look left this
    // background pixel unpainted.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}
