/*
 * Draws the selector button looks in their states on one stage. placeButtonStates takes a look, a
 * list of labels, an origin and a cell size, plus a callback that adjusts the buttons, here to set
 * an on colour or a font property. The joined row at the end is placed by hand, because it needs
 * connected edges that differ from button to button.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaCLAF_SelectorButtons.h"

GalleryPage makeSelectorButtonsPage()
{
    return { "selector-buttons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1000, 560);
        const juce::Point<int> size { 54, 26 };

        // Only the longest label, "Global", gets the font factor of 0.77; the callback tells the
        // buttons apart by their text.
        placeButtonStates<KovaCLAF_SeqDirButton> (*stage, "KovaCLAF_SeqDirButton", { ">", "<", "><1", "Global" }, { 10, 10 }, size,
                                                  [] (juce::TextButton& b)
                                                  {
                                                      if (b.getButtonText() == "Global")
                                                          b.getProperties().set ("fontsizefactor", 0.77);
                                                  });
        placeButtonStates<KovaCLAF_SeqModeButton2> (*stage, "KovaCLAF_SeqModeButton2", { "Step16", "Hexa" }, { 10, 230 }, { 70, 30 },
                                                    [] (juce::TextButton& b)
                                                    { b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43)); });
        placeButtonStates<KovaCLAF_ModTypeButton> (*stage, "KovaCLAF_ModTypeButton", { "LFO", "Env" }, { 500, 10 }, size,
                                                   [] (juce::TextButton& b)
                                                   { b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc)); });
        placeButtonStates<KovaCLAF_ModUnitButton> (*stage, "KovaCLAF_ModUnitButton", { "1", "2" }, { 500, 150 }, size,
                                                   [] (juce::TextButton& b)
                                                   { b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe74236)); });

        // A joined row of three: square inner corners.
        stage->addCaption ("joined edges", { 500, 300, 200, 14 });
        // The flags name the sides that touch a neighbour: the middle button has both, the outer
        // ones only their inner side.
        const int edges[] = { juce::Button::ConnectedOnRight, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft };
        const char* texts[] = { ">", "<", "?" };

        for (int i = 0; i < 3; ++i)
        {
            auto b = std::make_unique<DressedButton<KovaCLAF_SeqDirButton>> (texts[i]);
            b->setConnectedEdges (edges[i]);
            // A step of 50 equals the button width, so the three meet without a gap at x 500, 550
            // and 600; only the middle one is shown on.
            stage->place (std::move (b), { 500 + i * 50, 318, 50, 28 }, {}).show (i == 1 ? DressedButton<KovaCLAF_SeqDirButton>::Shown::on
                                                                                         : DressedButton<KovaCLAF_SeqDirButton>::Shown::off);
        }

        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
