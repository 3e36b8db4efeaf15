/*
 * Lays out two step knob looks in fixed states, a row of small knobs without labels and a row of
 * control strip knobs. Each is a DressedSlider placed with a cell and a caption, and the reference
 * that place returns is used where a knob must be disabled, shown hovered or given rings.
 */
#include "DressedSlider.h"
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_StepKnobs.h"

GalleryPage makeStepKnobsPage()
{
    return { "step-knobs", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (760, 260);
        using NoLabel = KovaCLAF_NoLabelKnob;
        using SeqCtrl = KovaCLAF_SeqCtrlKnob;

        // Cells are 30 square at y 30, below the heading that ends at y 22.
        const auto small = [] (int column) { return juce::Rectangle<int> (20 + column * 80, 30, 30, 30); };
        stage->addCaption ("KovaCLAF_NoLabelKnob", { 20, 8, 300, 14 });
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("Pitch", 0.2), small (0), "value 0.2");
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("Pitch", 0.8), small (1), "value 0.8");
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("Oct", 0.5), small (2), "bipolar");
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("----", 0.5), small (3), "\"----\"");
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("Pitch", 0.6), small (4), "disabled").setEnabled (false);
        stage->place (std::make_unique<DressedSlider<NoLabel>> ("Pitch", 0.4), small (5), "hover").hovered();

        const auto strip = [] (int column) { return juce::Rectangle<int> (20 + column * 80, 120, 40, 60); };
        stage->addCaption ("KovaCLAF_SeqCtrlKnob", { 20, 98, 300, 14 });

        // Unlike the first row, these knobs get 0.0 and 100.0 passed along, so their values are
        // given as 30 or 90 and not as fractions.
        const auto ctrl = [] (const juce::String& name, double value)
        {
            auto k = std::make_unique<DressedSlider<SeqCtrl>> (name, value, 1.2f, 2.8f, 0.0, 100.0);
            // Whole numbers only, so 30 is shown without decimals.
            k->setNumDecimalPlacesToDisplay (0);
            return k;
        };

        stage->place (ctrl ("Gate", 30.0), strip (0), "value 30");
        stage->place (ctrl ("Velo", 90.0), strip (1), "value 90");
        stage->place (ctrl ("Shuffle", 50.0), strip (2), "bipolar");
        stage->place (ctrl ("Reset", 16.0), strip (3), "\"Reset\"");

        // The reference stays usable after the move into the stage, so the ring values and colours
        // can be set on the placed knob.
        auto& rings = stage->place (ctrl ("Steps", 40.0), strip (4), "rings");
        rings.getProperties().set ("Mod1", 0.3);
        rings.getProperties().set ("Mod2", -0.2);
        rings.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff0073a8));
        rings.setColour (juce::Slider::trackColourId, juce::Colour (0xffe74236));

        stage->place (ctrl ("----", 50.0), strip (5), "\"----\"");
        stage->place (ctrl ("Gate", 60.0), strip (6), "disabled").setEnabled (false);
        stage->place (ctrl ("Gate", 20.0), strip (7), "hover").hovered();
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
