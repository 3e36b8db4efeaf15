/*
 * Builds one gallery page that lays out the mod section's button looks on a 1080 by 760 stage. A
 * look class goes to placeButtonStates as its template argument, with a caption, the button texts,
 * a top left corner, a button size and a function that colours the button. The left column at x 10
 * holds looks that draw a text, the right one at x 540 looks given an empty text. Positions are
 * set by hand, so a block that grows means moving the ones below it.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaMod2_CLAF_Buttons.h"

GalleryPage makeModButtonsPage()
{
    return { "mod-buttons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 760);
        const auto modColours = [] (juce::TextButton& b)
        {
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc));
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe4dd43));
        };

        // Three texts take 160 pixels of height here: the next blocks of this column start at 170
        // and 330.
        placeButtonStates<KovaMod2_CLAF_PresetButton> (*stage, "KovaMod2_CLAF_PresetButton", { "<", "Init", ">" }, { 10, 10 }, { 50, 22 },
                                                       modColours);
        placeButtonStates<KovaMod2_CLAF_FlatPushButton> (*stage, "KovaMod2_CLAF_FlatPushButton", { "<", "Preset", "Clear" }, { 10, 170 },
                                                         { 50, 22 }, modColours);
        placeButtonStates<KovaMod2_CLAF_FlatButton> (*stage, "KovaMod2_CLAF_FlatButton", { "Sync", "Phi", "Exp", "Sat", "Hold" },
                                                     { 10, 330 }, { 40, 24 }, modColours);

        placeButtonStates<KovaMod2_CLAF_PowerButton> (*stage, "KovaMod2_CLAF_PowerButton", { "" }, { 540, 10 }, { 24, 24 }, modColours);
        placeButtonStates<KovaMod2_CLAF_MenuButton> (*stage, "KovaMod2_CLAF_MenuButton", { "" }, { 540, 80 }, { 30, 24 }, modColours);
        placeButtonStates<KovaMod2_CLAF_StepRateModeButton> (*stage, "KovaMod2_CLAF_StepRateModeButton (60 and 2 wide)", { "" },
                                                             { 540, 150 }, { 60, 20 }, modColours);
        // The empty caption puts this second size under the caption of the block above, which
        // names both widths.
        placeButtonStates<KovaMod2_CLAF_StepRateModeButton> (*stage, "", { "" }, { 540, 200 }, { 2, 20 }, modColours);
        placeButtonStates<KovaMod2_CLAF_StepOnOffButton> (*stage, "KovaMod2_CLAF_StepOnOffButton (40x10, 20x20)", { "" }, { 540, 260 },
                                                          { 40, 10 }, modColours);
        placeButtonStates<KovaMod2_CLAF_StepOnOffButton> (*stage, "", { "" }, { 540, 300 }, { 20, 20 }, modColours);
        placeButtonStates<KovaMod2_CLAF_StepLockButton> (*stage, "KovaMod2_CLAF_StepLockButton", { "" }, { 540, 370 }, { 40, 16 },
                                                         modColours);
        // Naming the base pointer type fixes the lambda's return type, and the stage's ownership
        // goes out with it.
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
