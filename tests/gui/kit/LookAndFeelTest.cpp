/*
 * Checks the kit's shared look: which embedded face a font name gets, how long the look stays
 * JUCE's default, and the fonts, title bar buttons and alert windows it supplies. Font tests
 * compare typeface pointers or names, the others compare sizes, bounds, pixels and registered
 * keys. Tests that use KitFixture run with its scope active, while the plain ones build their own
 * look, or their own scopes where the end of the last scope is what matters.
 */
#include "KitFixture.h"
#include "ScopedWindowManager.h"

#include "gui/kit/KitTypefaces.h"
#include "gui/kit/KovaCLAF_Base.h"

namespace
{
    struct FaceCase
    {
        const char* name;
        const char* faceName; // the family and style of the embedded face
    };

    // Names are matched exactly, including case: "medium" falls back to Regular while "Medium" has
    // its own face. Several weights share a face, such as Thin and Light with Regular, and Black
    // with Bold. Unknown and empty names also end at Regular.
    const FaceCase faceCases[] = {
        { "Thin", "Asap Regular" },        { "Light", "Asap Regular" },   { "Regular", "Asap Regular" },
        { "Medium", "Asap Medium" },       { "SemiBold", "Asap SemiBold" }, { "Bold", "Asap Bold" },
        { "Black", "Asap Bold" },          { "Logo", "Mogra Regular" },   { "Numb", "Chelsea Market Regular" },
        { "medium", "Asap Regular" },      { "<Sans-Serif>", "Asap Regular" }, { "", "Asap Regular" },
    };

    juce::String faceOf (const juce::Typeface::Ptr& face)
    {
        return face->getName() + " " + face->getStyle();
    }
}

TEST (KitTypefaces, FacesAreChosenByExactName)
{
    KovaCLAF_Base look;

    // The fonts ask for bold throughout, yet "Regular" still yields the regular face, so the name
    // decides and the style flag doesn't.
    for (const auto& c : faceCases)
        EXPECT_EQ (faceOf (look.getTypefaceForFont (juce::Font (c.name, 12.0f, juce::Font::bold))), c.faceName) << c.name;
}

TEST_F (KitFixture, TheScopeMakesTheKitTheDefaultAndFontsResolveToItsFaces)
{
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &scope.getLookAndFeel());
    // Equal pointers mean that the font uses the kit's own typeface object, not a system font of a
    // similar name.
    EXPECT_EQ (juce::Font ("Logo", 20.0f, juce::Font::plain).getTypefacePtr(), KitTypefaces::get().mogra);
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), KitTypefaces::get().asapRegular);
}

TEST_F (KitFixture, AFontInTheOpenEditorIsAsapSemiBold)
{
    // Held until the end of the test, so the font is resolved while the editor is open.
    auto editor = openEditor();
    EXPECT_EQ (juce::Font ("SemiBold", 15.0f, juce::Font::bold).getTypefacePtr(), KitTypefaces::get().asapSemiBold);
}

// Uses no fixture, because the fixture's own scope would outlive the test body and no scope in
// here could be the last.
TEST (KitDefaultLookAndFeelScope, TheLastScopeRestoresJucesDefaultAndForgetsCachedFaces)
{
    {
        KitDefaultLookAndFeelScope outer;
        {
            KitDefaultLookAndFeelScope inner;
            // Nested scopes share one look.
            EXPECT_EQ (&inner.getLookAndFeel(), &outer.getLookAndFeel());
        }
        // The end of the inner scope must not take the default away while the outer one is still
        // alive.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &outer.getLookAndFeel());
        // This lookup also puts the face into JUCE's font cache, which sets up the last check.
        EXPECT_EQ (juce::Font ("Numb", 10.0f, juce::Font::plain).getTypefacePtr(), KitTypefaces::get().chelseaMarket);
    }

    EXPECT_EQ (dynamic_cast<KovaCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // The same name and size as before: a cached face left behind would still be returned here.
    EXPECT_NE (juce::Font ("Numb", 10.0f, juce::Font::plain).getTypefacePtr(), KitTypefaces::get().chelseaMarket);
}

TEST (KovaCLAF_Base, SliderPopupFontFollowsTheFontsizePropertyRoundedHalfToEven)
{
    KovaCLAF_Base look;
    juce::Slider slider;

    slider.setSize (40, 100);
    EXPECT_EQ (look.getSliderPopupFont (slider).getHeight(), 29.0f);

    // Half of the height 31 is 15.5, which gives the 16 expected below.
    slider.setSize (40, 31);
    slider.getProperties().set ("fontsize", 0.5);
    EXPECT_EQ (look.getSliderPopupFont (slider).getHeight(), 16.0f); // 15.5 rounds to even
    EXPECT_EQ (look.getSliderPopupFont (slider).getTypefaceName(), "SemiBold");
    EXPECT_EQ (look.getSliderPopupPlacement (slider), juce::BubbleComponent::above);
}

TEST (KovaCLAF_Base, AlertFontsFollowTheButtonHeight)
{
    KovaCLAF_Base look;
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);
    // The sizes are shares of the button height of 28: 0.58 gives 16.24, 0.57 gives 15.96 and 0.4
    // gives 11.2.
    EXPECT_NEAR (look.getAlertWindowTitleFont().getHeightInPoints(), 16.24f, 0.01f);
    EXPECT_NEAR (look.getAlertWindowMessageFont().getHeightInPoints(), 15.96f, 0.01f);
    EXPECT_NEAR (look.getAlertWindowFont().getHeightInPoints(), 11.2f, 0.01f);
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);
}

TEST (KovaCLAF_Base, HighlightedCloseButtonShowsItsCrossAtFourTenthsOfItsColour)
{
    KovaCLAF_Base look;
    // The caller owns the returned button, hence the unique_ptr.
    std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "close");
    close->setSize (100, 100);

    EXPECT_EQ (argb (pixelOf (*close, 50, 50)), "0xffd83473"); // the dot alone
    EXPECT_EQ (argb (pixelOf (*close, 5, 5)), "0xff808080");   // grey outside any window

    close->setState (juce::Button::buttonOver);
    // The centre now lies on the cross, with the dot's channels at 0.4: red 0xd8 is 216, and 216 *
    // 0.4 = 86 = 0x56.
    EXPECT_EQ (argb (pixelOf (*close, 50, 50)), "0xff56142e");

    // An unknown button type gives null, so callers have to check the result.
    EXPECT_EQ (look.createDocumentWindowButton (99), nullptr);
}

TEST (KovaCLAF_Base, TitleBarButtonsSitRightToLeftOrSwapOnTheLeft)
{
    KovaCLAF_Base look;
    // The last argument keeps the window off the desktop, so this test needs no window manager.
    juce::DocumentWindow window ("w", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    juce::TextButton minimise, maximise, close;

    // Buttons are 24 wide and are placed from the right edge: 300 - 24 = 276, then 252, then 228.
    look.positionDocumentWindowButtons (window, 0, 0, 300, 20, &minimise, &maximise, &close, false);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (276, 0, 24, 20));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (252, 0, 24, 20));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (228, 0, 24, 20));

    // A null button takes up no slot, so minimise follows the close button directly at x = 24.
    look.positionDocumentWindowButtons (window, 0, 0, 300, 20, &minimise, nullptr, &close, true);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (0, 0, 24, 20));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (24, 0, 24, 20));
}

TEST (KovaCLAF_Base, AlertWindowsKeepTheClassicButtonKeys)
{
    // An alert window is a desktop window from its construction on.
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    KovaCLAF_Base look;
    const auto keyOf = [] (juce::AlertWindow& w, const juce::String& text, const juce::KeyPress& key)
    {
        for (auto* child : w.getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
                return b->isRegisteredForShortcut (key);

        // Returning false alone would let an EXPECT_FALSE pass when the button is missing, so the
        // failure is recorded here.
        ADD_FAILURE() << "no button " << text;
        return false;
    };
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), escapeKey (juce::KeyPress::escapeKey);

    std::unique_ptr<juce::AlertWindow> two (look.createAlertWindow ("t", "m", "Overwrite", "Save as new", {},
                                                                    juce::MessageBoxIconType::NoIcon, 2, nullptr));
    ASSERT_EQ (two->getNumButtons(), 2);
    EXPECT_EQ (two->findColour (juce::TextButton::buttonColourId).getARGB(), 0u);
    // With two buttons the first answers to return and the second to escape, besides their first
    // letters in lower case.
    EXPECT_TRUE (keyOf (*two, "Overwrite", returnKey));
    EXPECT_TRUE (keyOf (*two, "Overwrite", juce::KeyPress ('o', 0, 0)));
    EXPECT_TRUE (keyOf (*two, "Save as new", escapeKey));
    EXPECT_TRUE (keyOf (*two, "Save as new", juce::KeyPress ('s', 0, 0)));

    // Same first letter: the second button gets no letter key.
    std::unique_ptr<juce::AlertWindow> same (look.createAlertWindow ("t", "m", "Yes", "yank", {},
                                                                     juce::MessageBoxIconType::NoIcon, 2, nullptr));
    // The letters are compared without case, so "Yes" and "yank" clash and the first button keeps
    // the key.
    EXPECT_FALSE (keyOf (*same, "yank", juce::KeyPress ('y', 0, 0)));
    EXPECT_TRUE (keyOf (*same, "Yes", juce::KeyPress ('y', 0, 0)));

    std::unique_ptr<juce::AlertWindow> three (look.createAlertWindow ("t", "m", "Keep", "Drop", "Cancel",
                                                                      juce::MessageBoxIconType::WarningIcon, 3, nullptr));
    EXPECT_TRUE (keyOf (*three, "Keep", juce::KeyPress ('k', 0, 0)));
    // With three buttons return doesn't trigger the first one; escape goes to the third.
    EXPECT_FALSE (keyOf (*three, "Keep", returnKey));
    EXPECT_TRUE (keyOf (*three, "Drop", juce::KeyPress ('d', 0, 0)));
    EXPECT_TRUE (keyOf (*three, "Cancel", escapeKey));

    std::unique_ptr<juce::AlertWindow> one (look.createAlertWindow ("t", "m", "OK", {}, {},
                                                                    juce::MessageBoxIconType::InfoIcon, 1, nullptr));
    // A single button takes both keys, so either one closes the message.
    EXPECT_TRUE (keyOf (*one, "OK", escapeKey));
    EXPECT_TRUE (keyOf (*one, "OK", returnKey));
}
