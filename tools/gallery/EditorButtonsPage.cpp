/*
 * Lays out the editor's button looks on one stage, each as a grid of texts by states, with the
 * tick toggles in a block of their own. placeButtonStates makes the grids and runs a colour
 * function on each button before it is placed; placeTickButtons does the same job for toggles,
 * whose width depends on their text. Positions are fixed by hand, so a block that gains rows can
 * run into the one below it.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

namespace
{
    /** A tick-box toggle in the shared tick look, fitted to its text. */
    class TickToggle : public juce::ToggleButton
    {
    public:
        TickToggle (const juce::String& caption, bool on, bool highlighted)
            : juce::ToggleButton (caption)
        {
            setLookAndFeel (&look.get());
            setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2a2a2a));
            setColour (juce::ToggleButton::textColourId, juce::Colour (0xffdddddd));
            setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffe4dd43));
            setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xff909090));
            setToggleState (on, juce::dontSendNotification);
            // The highlight is kept twice: as a property on the component and as the flag that
            // paintButton passes to the look.
            getProperties().set ("kit_hover", highlighted);
            highlight = highlighted;
        }

        ~TickToggle() override { setLookAndFeel (nullptr); }

        // Ignores the hover state JUCE passes in and uses the stored flag, so a highlighted toggle
        // is drawn that way with no mouse over it.
        void paintButton (juce::Graphics& g, bool, bool down) override
        {
            getLookAndFeel().drawToggleButton (g, *this, highlight, down);
        }

    private:
        SpinLockedShared<KovaCLAF_TickButton> look;
        bool highlight = false;
    };

    // Draws four columns, one per state, and two rows, 20 and 30 px high. Only the lower row
    // carries the state name, as the columns share it.
    void placeTickButtons (Stage& stage, juce::Point<int> origin)
    {
        stage.addCaption ("KovaCLAF_TickButton (fitted to text at 20 and 30 px)", { origin.x, origin.y, 420, 14 });
        const std::pair<bool, bool> states[] = { { false, false }, { true, false }, { false, true }, { true, true } };
        const char* names[] = { "off", "on", "highlighted", "on, highlighted" };
        int x = origin.x;

        for (int i = 0; i < 4; ++i)
        {
            for (int row = 0; row < 2; ++row)
            {
                auto toggle = std::make_unique<TickToggle> ("Sync", states[i].first, states[i].second);
                // The width of 10 is a placeholder that the fit replaces; the height must be set
                // already, as this is the height the toggle keeps.
                toggle->setSize (10, row == 0 ? 20 : 30);
                toggle->changeWidthToFitText();
                // The bounds are read before the toggle is moved into the stage, and they repeat
                // its fitted size because place() sets the bounds again.
                const auto bounds = juce::Rectangle<int> (x, origin.y + 18 + row * 52, toggle->getWidth(), toggle->getHeight());
                stage.place (std::move (toggle), bounds, row == 1 ? juce::String (names[i]) : juce::String());
            }

            x += 110;
        }
    }
}

GalleryPage makeEditorButtonsPage()
{
    return { "editor-buttons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 900);
        const juce::Point<int> cell { 36, 24 };
        // Replaces three of the colours that the DressedButton constructor has set; the button's
        // off colour stays as it was.
        const auto headerColours = [] (juce::TextButton& b)
        {
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc));
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe4dd43));
        };

        // Seven rows at a step of 24 + 20 px put the last one at y = 10 + 18 + 6 * 44 = 292. Its
        // caption ends at 332, which leaves room for the next block at 350.
        placeButtonStates<KovaCLAF_PresetButton2> (*stage, "KovaCLAF_PresetButton2", { "<", ">", "Undo", "Redo", "Menu", "Bottom", "menu" },
                                                   { 10, 10 }, { 50, 24 }, headerColours);
        placeButtonStates<KovaCLAF_MenuButton> (*stage, "KovaCLAF_MenuButton", { "" }, { 10, 350 }, cell, headerColours);
        placeButtonStates<KovaCLAF_UpDownButton> (*stage, "KovaCLAF_UpDownButton", { "" }, { 10, 420 }, cell, headerColours);
        placeButtonStates<KovaCLAF_PowerButton2> (*stage, "KovaCLAF_PowerButton2", { "" }, { 10, 490 }, cell, headerColours);
        placeButtonStates<KovaCLAF_ShowHideArrowButton> (*stage, "KovaCLAF_ShowHideArrowButton", { "" }, { 10, 560 }, cell, headerColours);
        placeButtonStates<KovaCLAF_FlatButton> (*stage, "KovaCLAF_FlatButton", { "Overwrite", "Cancel" }, { 10, 630 }, { 70, 26 },
                                                headerColours);

        placeButtonStates<KovaCLAF_SvgIconButton> (*stage, "KovaCLAF_SvgIconButton (iconindex 0, 1, 2, 3, 7, none)", { "0", "1", "2", "3", "7", "none" },
                                                   { 540, 10 }, { 30, 30 },
                                                   [headerColours] (juce::TextButton& b)
                                                   {
                                                       headerColours (b);
                                                       // The button text doubles as the icon index; "none"
                                                       // leaves the property unset, to show the look
                                                       // without one.
                                                       if (b.getButtonText() != "none")
                                                           b.getProperties().set ("iconindex", b.getButtonText());
                                                   });
        placeButtonStates<KovaCLAF_RecButton> (*stage, "KovaCLAF_RecButton (30 and 60 wide)", { "" }, { 540, 330 }, { 30, 24 }, headerColours);
        // The empty title leaves the caption above to cover both widths.
        placeButtonStates<KovaCLAF_RecButton> (*stage, "", { "" }, { 540, 380 }, { 60, 24 }, headerColours);
        placeTickButtons (*stage, { 540, 460 });
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
