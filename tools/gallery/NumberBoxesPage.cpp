/*
 * Builds one page of number boxes in four rows, grouped by look class, with differing names,
 * values, ranges and suffixes. The box helper makes a dressed slider of a given look with shared
 * colours, and the stage takes it over and places it with a caption. place returns a reference to
 * the slider, which is how a hovered or disabled state is added after the move.
 */
#include "DressedSlider.h"
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_NumbBoxes.h"

namespace
{
    // The range defaults to 0 to 1 and the suffix to none, so most calls give just a name and a
    // value.
    template <typename Look>
    std::unique_ptr<DressedSlider<Look>> box (const juce::String& name, double value, double minimum = 0.0,
                                              double maximum = 1.0, const juce::String& suffix = {})
    {
        auto slider = std::make_unique<DressedSlider<Look>> (name, value, 1.3f, 2.7f, minimum, maximum);
        slider->setTextValueSuffix (suffix);
        // This rounds the text the slider makes from its value, not the value itself: a slider at
        // 0.756 keeps 0.756.
        slider->setNumDecimalPlacesToDisplay (0);
        slider->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff1e2123));
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff616263));
        return slider;
    }
}

GalleryPage makeNumberBoxesPage()
{
    return { "number-boxes", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (780, 260);
        // Columns are 95 apart and rows 60, so cell (2, 1) starts at 210, 80. A box is 80 wide,
        // which leaves 15 between neighbours, and column 6 ends at 670 on the 780 wide stage.
        const auto cell = [] (int column, int row) { return juce::Rectangle<int> (20 + column * 95, 20 + row * 60, 80, 22); };

        using NoLabel = KovaCLAF_NumbBoxSliderNoLabel;
        stage->place (box<NoLabel> ("PitchShift", 7.0, -24.0, 24.0), cell (0, 0), "PitchShift 7");
        stage->place (box<NoLabel> ("Velo", 1.0), cell (1, 0), "Velo 1");
        stage->place (box<NoLabel> ("Oct", 0.7, -3.0, 3.0), cell (2, 0), "Oct 0.7");
        stage->place (box<NoLabel> ("Gate", 0.756), cell (3, 0), "Gate");
        stage->place (box<NoLabel> ("Pitch Rnd", 0.5), cell (4, 0), "Pitch Rnd");
        stage->place (box<NoLabel> ("Gate", 0.5), cell (5, 0), "hover").hovered();
        stage->place (box<NoLabel> ("Gate", 0.5), cell (6, 0), "disabled").setEnabled (false);

        using MinMax = KovaCLAF_MinMaxNumbBoxSlider;
        stage->place (box<MinMax> ("Min", 36.0, 0.0, 127.0), cell (0, 1), "MinMax");
        stage->place (box<MinMax> ("Min", 64.0, 0.0, 127.0), cell (1, 1), "hover").hovered();
        // The same look at both ends of its 0 to 15 range.
        stage->place (box<KovaCLAF_ChainerStepNumbBoxSliderl> ("Step", 0.0, 0.0, 15.0), cell (2, 1), "Chainer step 0");
        stage->place (box<KovaCLAF_ChainerStepNumbBoxSliderl> ("Step", 15.0, 0.0, 15.0), cell (3, 1), "hover").hovered();
        stage->place (box<KovaCLAF_NoteEchoNumbBox> ("Shift", 3.0, -12.0, 12.0), cell (4, 1), "NoteEcho");

        using Mod2 = KovaMod2_CLAF_NumbBoxSlider;
        // This box and the next differ in the suffix alone, which here carries the sync mode and
        // not a unit.
        stage->place (box<Mod2> ("Rate", 0.5, 0.0, 1.0, "nosync"), cell (0, 2), "Rate free 0.5");
        stage->place (box<Mod2> ("Rate", 0.5, 0.0, 1.0, "sync"), cell (1, 2), "Rate sync 0.5");
        stage->place (box<Mod2> ("SAH Rate", 1.0, 0.0, 1.0, "nosync"), cell (2, 2), "SAH Rate 1");
        stage->place (box<Mod2> ("Smth", 0.5), cell (3, 2), "Smth");
        stage->place (box<Mod2> ("Offset", 0.0), cell (4, 2), "Offset 0").hovered();

        using Brackets = KovaMod2_CLAF_NumbBoxSlider2;
        stage->place (box<Brackets> ("Swing", 0.75), cell (0, 3), "Swing 0.75");
        stage->place (box<Brackets> ("stepratemode2", 1.0), cell (1, 3), "x20");
        stage->place (box<Brackets> ("Start ", 0.0, 0.0, 15.0), cell (2, 3), "Start");
        stage->place (box<Brackets> ("loopSpdHz", 0.5), cell (3, 3), "loopSpdHz").hovered();
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
