/*
 * Builds one page with the button looks of the main panels, in two columns on a 1080 by 900 stage.
 * placeButtonStates gets a look class, a caption, the texts, a position, a size and a colouring
 * function for each block. The blocks share blueOn for their on colours, and one block wraps it to
 * add font properties to a single button.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaCLAF_PanelButtons.h"

GalleryPage makePanelButtonsPage()
{
    return { "panel-buttons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 900);
        const juce::Point<int> cell { 36, 28 };
        const auto blueOn = [] (juce::TextButton& b)
        {
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe4dd43));
        };

        // Block positions are set by hand: one with a single text is followed 70 pixels lower, one
        // with two texts 110 or 120 lower. Adding a text means moving the blocks beneath.
        placeButtonStates<KovaCLAF_ArrowButton> (*stage, "KovaCLAF_ArrowButton", { "<", ">" }, { 10, 10 }, cell, blueOn);
        placeButtonStates<KovaCLAF_RootShiftButton> (*stage, "KovaCLAF_RootShiftButton", { "Root Shift" }, { 10, 130 }, { 60, 30 }, blueOn);
        placeButtonStates<KovaCLAF_MidiCtrlButton> (*stage, "KovaCLAF_MidiCtrlButton", { "" }, { 10, 200 }, cell, blueOn);
        placeButtonStates<KovaCLAF_MidiMapButton> (*stage, "KovaCLAF_MidiMapButton (second row: Logo at 0.5)", { "Learn", "Clear" },
                                                   { 10, 270 }, { 60, 24 },
                                                   [blueOn] (juce::TextButton& b)
                                                   {
                                                       blueOn (b);
                                                       // The button is picked out by its text, so this test
                                                       // has to change along with the list of texts above.
                                                       // It also needs the text to be set before the
                                                       // colouring function runs.
                                                       if (b.getButtonText() == "Clear")
                                                       {
                                                           b.getProperties().set ("fontface", "Logo");
                                                           b.getProperties().set ("fontsize", 0.5);
                                                       }
                                                   });
        placeButtonStates<KovaCLAF_EuclidPowerButton> (*stage, "KovaCLAF_EuclidPowerButton", { "" }, { 10, 380 }, cell, blueOn);
        placeButtonStates<KovaCLAF_SyncButton> (*stage, "KovaCLAF_SyncButton", { "" }, { 10, 450 }, cell, blueOn);
        // Narrower than the shared cell: 20 wide instead of 36, at the same height.
        placeButtonStates<KovaCLAF_NoteEchoOnOffButton> (*stage, "KovaCLAF_NoteEchoOnOffButton", { "" }, { 10, 520 }, { 20, 28 }, blueOn);

        placeButtonStates<KovaCLAF_PageButton> (*stage, "KovaCLAF_PageButton", { "1", "2" }, { 540, 10 }, cell, blueOn);
        placeButtonStates<KovaCLAF_MacroButton> (*stage, "KovaCLAF_MacroButton", { "" }, { 540, 130 }, cell, blueOn);
        placeButtonStates<KovaCLAF_ModPanelPopupButton> (*stage, "KovaCLAF_ModPanelPopupButton", { "" }, { 540, 200 }, { 24, 24 }, blueOn);
        placeButtonStates<KovaCLAF_LfoButton> (*stage, "KovaCLAF_LfoButton", { "Sync", "Phi", "Exp", "Sat", "SC", "----" },
                                               { 540, 270 }, { 44, 28 }, blueOn);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
