/*
 * Draws the sequencer button looks in their states, in two columns starting at x 10 and x 540.
 * Every block goes through placeButtonStates with its labels, origin and cell size; a callback is
 * passed only where the buttons need an on colour or a property of their own.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaCLAF_SequencerButtons.h"

GalleryPage makeSequencerButtonsPage()
{
    return { "sequencer-buttons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 1000);
        const juce::Point<int> cell { 36, 28 };
        // Shared by the blocks that use the yellow on colour; it changes nothing else about a
        // button.
        const auto yellow = [] (juce::TextButton& b) { b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43)); };

        // Origins are fixed numbers: five labels take 260 pixels before the next block and two
        // take 120, so adding a label means moving the blocks below.
        placeButtonStates<KovaCLAF_StepButton> (*stage, "KovaCLAF_StepButton", { "OnOff", "Acc", "Slide", "Skip", "Lock" }, { 10, 10 }, cell, yellow);
        placeButtonStates<KovaCLAF_StepButton2> (*stage, "KovaCLAF_StepButton2", { "1", "16" }, { 10, 270 }, cell, yellow);
        placeButtonStates<KovaCLAF_Step16StepActButton> (*stage, "KovaCLAF_Step16StepActButton", { "x1", "<", "S<", "M<", "R<" },
                                                         { 10, 390 }, cell, yellow);
        placeButtonStates<KovaCLAF_MulDivButton> (*stage, "KovaCLAF_MulDivButton", { "" }, { 10, 650 }, { 70, 20 });
        placeButtonStates<KovaCLAF_StepActButton> (*stage, "KovaCLAF_StepActButton", { "onoff", "plug" }, { 10, 710 }, cell);
        placeButtonStates<KovaCLAF_CloseButton> (*stage, "KovaCLAF_CloseButton", { "" }, { 10, 830 }, { 24, 24 });

        placeButtonStates<KovaCLAF_LockButton2> (*stage, "KovaCLAF_LockButton2 (second row: reduce 0.25)", { "", " " }, { 540, 10 }, cell,
                                                 [] (juce::TextButton& b)
                                                 {
                                                     // A label of one space draws no visible text but
                                                     // lets the callback single out the second row.
                                                     if (b.getButtonText() == " ")
                                                         b.getProperties().set ("reduce", 0.25);
                                                 });
        placeButtonStates<KovaCLAF_FxArrowButton> (*stage, "KovaCLAF_FxArrowButton", { "<", ">" }, { 540, 130 }, cell);
        placeButtonStates<KovaCLAF_RcButton2> (*stage, "KovaCLAF_RcButton2", { "R", "C" }, { 540, 250 }, cell);
        placeButtonStates<KovaCLAF_PitchRelativeButton> (*stage, "KovaCLAF_PitchRelativeButton", { "" }, { 540, 370 }, { 70, 20 }, yellow);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
