/*
 * Shows FxModKnob slots with different sources and depths. The slot helper places a knob, sets its
 * source and then its depth, and returns the placed knob for further changes.
 */
#include "GalleryPage.h"

#include "gui/kit/controls/FxModKnob.h"

GalleryPage makeSlotKnobsPage()
{
    return { "slot-knobs", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (720, 120);
        const auto cell = [] (int column) { return juce::Rectangle<int> (30 + column * 85, 20, 40, 40); };

        // Captures by reference, which holds only because it is called within the builder and not
        // kept.
        const auto slot = [&] (int column, double source, double depth, const juce::String& caption) -> FxModKnob&
        {
            auto& s = stage->place (std::make_unique<FxModKnob>(), cell (column), caption);
            s.setSource (source);
            s.setDepth (depth);
            return s;
        };

        slot (0, 0, 0.0, "no source");
        slot (1, 1, 0.6, "unit 1 +0.6");
        slot (2, 2, -0.4, "unit 2 -0.4");
        slot (3, 3, 1.0, "unit 3 +1");
        slot (4, 4, 0.0, "unit 4, 0");
        slot (5, 6, 0.5, "macro 2");
        slot (6, 0, 0.0, "disabled").setEnabled (false);
        // Hover is faked through a property on the inner depth knob, not on the slot itself.
        slot (7, 12, 0.3, "hover").getDepthKnob().getProperties().set ("kit_hover", true);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
