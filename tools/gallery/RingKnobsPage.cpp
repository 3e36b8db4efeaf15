/*
 * Lays out the ring knob looks in a grid of fixed states, one row for KovaCLAF_FxKnobFlat and one
 * for KovaCLAF_FxKnob4. Each knob is a DressedSlider handed to the stage with a cell and a
 * caption; the returned reference is then used where a knob must be disabled, marked as hovered or
 * given ring values.
 */
#include "DressedSlider.h"
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_RingKnob.h"

namespace
{
    template <typename Look>
    std::unique_ptr<DressedSlider<Look>> knob (const juce::String& name, double value)
    {
        return std::make_unique<DressedSlider<Look>> (name, value);
    }
}

GalleryPage makeRingKnobsPage()
{
    return { "ring-knobs", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (760, 300);
        // Columns are 92 apart and rows 140: cell (7, 0) spans x 664 to 724, inside the 760 wide
        // stage.
        const auto cell = [] (int column, int row) { return juce::Rectangle<int> (20 + column * 92, 20 + row * 140, 60, 80); };

        using Flat = KovaCLAF_FxKnobFlat;
        using Four = KovaCLAF_FxKnob4;

        stage->place (knob<Flat> ("Gate", 0.0), cell (0, 0), "value 0");
        stage->place (knob<Flat> ("Gate", 0.5), cell (1, 0), "value 0.5");
        stage->place (knob<Flat> ("Gate", 1.0), cell (2, 0), "value 1");
        stage->place (knob<Flat> ("Shuffle", 0.5), cell (3, 0), "bipolar");

        // The two ring values travel as component properties and their colours as slider colours;
        // one value is positive and one negative.
        auto& rings = stage->place (knob<Flat> ("Velo", 0.4), cell (4, 0), "rings +0.4 / -0.3");
        rings.getProperties().set ("Mod1", 0.4);
        rings.getProperties().set ("Mod2", -0.3);
        rings.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff0073a8));
        rings.setColour (juce::Slider::trackColourId, juce::Colour (0xffe74236));

        stage->place (knob<Flat> ("----", 0.6), cell (5, 0), "\"----\"");
        stage->place (knob<Flat> ("Gate", 0.6), cell (6, 0), "disabled").setEnabled (false);
        stage->place (knob<Flat> ("Gate", 0.3), cell (7, 0), "hover").hovered();

        stage->place (knob<Four> ("AmpVol", 0.7), cell (0, 1), "FxKnob4 AmpVol");
        stage->place (knob<Four> ("Type", 0.3), cell (1, 1), "Type 0.3");
        stage->place (knob<Four> ("Type", 0.8), cell (2, 1), "Type 0.8");
        stage->place (knob<Four> ("Oct", 0.5), cell (3, 1), "bipolar").setEnabled (false);
        stage->place (knob<Four> ("Freq_bi", 0.2), cell (4, 1), "hover").hovered();
        // Cell (3, 1) ends at y 240, so y 258 puts this line lower; widening by 30 on each side
        // gives 120 pixels for the text.
        stage->addCaption ("(FxKnob4 bipolar, disabled)", cell (3, 1).withY (258).withHeight (14).expanded (30, 0));
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
