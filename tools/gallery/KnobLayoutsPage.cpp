/*
 * Shows one knob in three layouts, with the same value and modulation settings so that only the
 * layout differs. The builder dresses and places the knobs; the second callback then finds them
 * among the page's children and publishes both slot depths again.
 */
#include "GalleryPage.h"

#include "gui/kit/controls/KovaModulatableKnob.h"

GalleryPage makeKnobLayoutsPage()
{
    return { "knob-layouts", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (420, 160);

        // Works on a knob the caller still owns, so it has to run before the pointer is moved into
        // place().
        const auto dress = [] (KovaModulatableKnob& k, const juce::String& name)
        {
            k.setKnobName (name);
            k.getMainKnob().setValue (0.6, juce::dontSendNotification);
            k.getModSlot (0).setSource (1);
            k.getModSlot (0).setDepth (0.5);
            // The two slots get opposite signs, 0.5 and -0.3, so both directions of depth are on
            // show.
            k.getModSlot (1).setSource (5);
            k.getModSlot (1).setDepth (-0.3);
        };

        auto under = std::make_unique<KovaModulatableKnob>();
        dress (*under, "Under");
        stage->place (std::move (under), { 20, 20, 60, 100 }, "under");

        auto compact = std::make_unique<KovaModulatableKnob>();
        compact->setCompactLayout();
        dress (*compact, "Compact");
        stage->place (std::move (compact), { 120, 20, 60, 100 }, "compact");

        auto beside = std::make_unique<KovaModulatableKnob>();
        beside->layoutMode = 1;
        dress (*beside, "Beside");
        stage->place (std::move (beside), { 240, 30, 100, 60 }, "beside");
        return std::unique_ptr<juce::Component> (std::move (stage));
    },
    [] (juce::Component& page)
    {
        // The slots publish their depths through the message loop; repeat them once it runs.
        for (auto* child : page.getChildren())
            if (auto* knob = dynamic_cast<KovaModulatableKnob*> (child))
                for (int i = 0; i < 2; ++i)
                    knob->publishModDepth (i, knob->getModSlot (i).getDepth());
    } };
}
