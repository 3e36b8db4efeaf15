/*
 * Builds one page of rotary and related slider looks, in four rows under their captions. A dressed
 * slider is created with a name and a value and moved into the stage; the returned reference then
 * takes the properties, colours or state that a cell should show. Within a row the look stays the
 * same or closely related, so the cells differ by value, name, hover or disabled state.
 */
#include "DressedSlider.h"
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_OtherRotaries.h"

GalleryPage makeOtherRotariesPage()
{
    return { "other-rotaries", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (760, 420);
        // Columns are 90 apart and rows 100. A row's cells start 20 below its caption: row 2 is at
        // y 230 and its caption at 210. The size is passed in, as it differs from look to look.
        const auto cell = [] (int column, int row, int w, int h) { return juce::Rectangle<int> (20 + column * 90, 30 + row * 100, w, h); };

        stage->addCaption ("KovaCLAF_HexaKnob", { 20, 10, 300, 14 });
        using Hexa = DressedSlider<KovaCLAF_HexaKnob>;
        auto& plain = stage->place (std::make_unique<Hexa> ("Pitch", 0.3), cell (0, 0, 50, 60), "value 0.3");
        // The note name is a property of the component, separate from the slider's own name, which
        // is also \"Pitch\" here.
        plain.getProperties().set ("Pitch", "C");
        auto& ringed = stage->place (std::make_unique<Hexa> ("Pitch", 0.6), cell (1, 0, 50, 60), "rings, hover");
        ringed.getProperties().set ("Pitch", "F#");
        // Two modulation amounts of opposite sign and different size, so the rings can be told
        // apart.
        ringed.getProperties().set ("Mod1", 1.0);
        ringed.getProperties().set ("Mod2", -0.3);
        ringed.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff0073a8));
        ringed.setColour (juce::Slider::trackColourId, juce::Colour (0xffe74236));
        ringed.hovered();
        // The name is what this cell shows: the value stays at 0.5 and the pitch property is still
        // set.
        auto& dashed = stage->place (std::make_unique<Hexa> ("----", 0.5), cell (2, 0, 50, 60), "\"----\"");
        dashed.getProperties().set ("Pitch", "A");
        stage->place (std::make_unique<Hexa> ("Pitch", 0.5), cell (3, 0, 50, 60), "disabled").setEnabled (false);

        stage->addCaption ("KovaCLAF_MacroKnob", { 20, 110, 300, 14 });
        using Macro = DressedSlider<KovaCLAF_MacroKnob>;
        stage->place (std::make_unique<Macro> ("Macro 1", 0.3), cell (0, 1, 50, 70), "value 0.3");
        stage->place (std::make_unique<Macro> ("Macro 2", 0.8), cell (1, 1, 50, 70), "hover").hovered();
        stage->place (std::make_unique<Macro> ("Macro 3", 0.5), cell (2, 1, 50, 70), "disabled").setEnabled (false);

        stage->addCaption ("KovaCLAF_FlatKnob", { 20, 210, 300, 14 });
        using Flat = DressedSlider<KovaCLAF_FlatKnob>;
        stage->place (std::make_unique<Flat> ("Rate", 0.6), cell (0, 2, 50, 60), "Rate");
        // The same name at 0.5 and then at 0.3 lets the bipolar drawing be compared at two values.
        stage->place (std::make_unique<Flat> ("Shift", 0.5), cell (1, 2, 50, 60), "bipolar 0.5");
        stage->place (std::make_unique<Flat> ("Shift", 0.3), cell (2, 2, 50, 60), "bipolar 0.3");
        stage->place (std::make_unique<Flat> ("Type", 0.7), cell (3, 2, 50, 60), "\"Type\"");
        stage->place (std::make_unique<Flat> ("Phase", 0.4), cell (4, 2, 50, 60), "hover").hovered();
        stage->place (std::make_unique<Flat> ("Phase", 0.4), cell (5, 2, 50, 60), "disabled").setEnabled (false);

        stage->addCaption ("KovaCLAF_SmthSlider and KovaCLAF_ProbSlider", { 20, 310, 400, 14 });
        stage->place (std::make_unique<DressedSlider<KovaCLAF_SmthSlider>> ("Smooth", 0.05), cell (0, 3, 70, 36), "0.05");
        stage->place (std::make_unique<DressedSlider<KovaCLAF_SmthSlider>> ("Smooth", 1.0), cell (1, 3, 70, 36), "1.0, hover").hovered();
        // At 100 wide these do not fit the 90 pixel pitch, so they take columns 2, 4 and 6. The
        // last one runs from 560 to 660 on the 760 wide stage.
        stage->place (std::make_unique<DressedSlider<KovaCLAF_ProbSlider>> ("Prob", 0.5), cell (2, 3, 100, 20), "0.5");
        stage->place (std::make_unique<DressedSlider<KovaCLAF_ProbSlider>> ("Prob", 0.8), cell (4, 3, 100, 20), "0.8, hover").hovered();
        stage->place (std::make_unique<DressedSlider<KovaCLAF_ProbSlider>> ("Prob", 0.8), cell (6, 3, 100, 20), "disabled").setEnabled (false);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
