/*
 * Places the selector rows on one stage, each with one button switched on so that its selected
 * look shows. The buttons are toggled without notification, so no listener reacts and the page
 * needs no processor.
 */
#include "GalleryPage.h"

#include "gui/kit/controls/SelectorRows.h"

GalleryPage makeSelectorRowsPage()
{
    return { "selector-rows", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (700, 200);

        auto& dir = stage->place (std::make_unique<SeqDirButton>(), { 20, 20, 200, 50 }, "SeqDirButton");
        dir.getButton (2)->setToggleState (true, juce::dontSendNotification);

        auto& range = stage->place (std::make_unique<KnobRangeButton>(), { 250, 20, 200, 50 }, "KnobRangeButton");
        range.getButton (3)->setToggleState (true, juce::dontSendNotification);

        auto& global = stage->place (std::make_unique<GlobalStepButton>(), { 480, 20, 80, 40 }, "GlobalStepButton");
        global.getButton (1)->setToggleState (true, juce::dontSendNotification);

        auto& direction = stage->place (std::make_unique<DarkSeqDirTpButton>(), { 20, 110, 200, 30 }, "DarkSeqDirTpButton, direction");
        direction.getButton (0)->setToggleState (true, juce::dontSendNotification);

        auto& octave = stage->place (std::make_unique<DarkSeqDirTpButton>(), { 250, 110, 200, 30 }, "DarkSeqDirTpButton, row octave");
        // Called before the toggle is set, so that the state goes to a button of the row octave
        // form; the same class above keeps its initial form.
        octave.buildDarkSeqDirTpButton (false);
        octave.getButton (1)->setToggleState (true, juce::dontSendNotification);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
