/*
 * Defines a gallery page whose function builds a new stage with four sample controls on each call.
 * Each control is fully set up first, because placing it moves its ownership to the stage and
 * leaves the local pointer null.
 */
#include "GalleryPage.h"

#include "gui/kit/controls/KovaModulatableNumbBox.h"

GalleryPage makeBoxAndPairPage()
{
    return { "box-and-pair", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (520, 110);

        auto two = std::make_unique<KovaModulatableNumbBox> ("Gate", 2);
        two->getNumberBox().setValue (0.5, juce::dontSendNotification);
        two->getModSlot (0).setSource (1);
        two->getModSlot (0).setDepth (0.5);
        stage->place (std::move (two), { 20, 20, 100, 20 }, "two slots");

        auto one = std::make_unique<KovaModulatableNumbBox> ("Velo", 1);
        one->getNumberBox().setValue (0.8, juce::dontSendNotification);
        one->getModSlot (0).setSource (7);
        // A negative depth, where the other samples show positive ones.
        one->getModSlot (0).setDepth (-0.4);
        one->applyLookAndFeel();
        stage->place (std::move (one), { 150, 20, 100, 20 }, "one slot, min/max look");

        // Slots count from 0: this pair has only its second slot set, the stacked one only its
        // first.
        auto side = std::make_unique<KovaPairOfModKnobs> (true);
        side->getModSlot (1).setSource (3);
        side->getModSlot (1).setDepth (0.7);
        stage->place (std::move (side), { 290, 20, 40, 30 }, "pair side by side");

        auto stacked = std::make_unique<KovaPairOfModKnobs> (false);
        stacked->getModSlot (0).setSource (2);
        stacked->getModSlot (0).setDepth (0.3);
        stage->place (std::move (stacked), { 420, 10, 30, 60 }, "pair stacked");
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
