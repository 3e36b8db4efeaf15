/*
 * Builds a page of sample sliders, one captioned row for each look or variant, in two columns. A
 * shared row builder turns a list of values into dressed sliders, calls an optional callback with
 * each slider and its index, and hands the slider to the stage with a caption. The index lets
 * sliders with equal values stand for different states, such as hovered and disabled. Other inputs
 * reach the looks through the slider's properties, name or text suffix, so they are set before the
 * slider is placed.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_LinearSliders.h"

namespace
{
    /** A slider wearing a shared kit look, with the kit's colours. */
    template <typename LookType>
    class DressedLinearSlider : public juce::Slider
    {
    public:
        DressedLinearSlider (juce::Slider::SliderStyle style, double value, double minimum = 0.0, double maximum = 1.0)
            : juce::Slider (style, juce::Slider::NoTextBox)
        {
            setLookAndFeel (&look.get());
            // The range has to come before the value, because a slider limits its value to the
            // current range. JUCE starts with 0 to 10, so a value of -2 set first would become 0
            // and stay there when the range is widened.
            setRange (minimum, maximum);
            setValue (value, juce::dontSendNotification);
            // These colours are the same for every look, so differences between rows come from the
            // looks and from what the callbacks set.
            setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
            setColour (juce::Slider::thumbColourId, juce::Colour (0xffe4dd43));
            setColour (juce::Slider::trackColourId, juce::Colour (0xff3a93bc));
            setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffe74236));
            setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xff303030));
            setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff606060));
            setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
            setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff909090));
        }

        // Detaches the look while the member still holds it; the juce::Slider base outlives that
        // member and must not keep a pointer to it.
        ~DressedLinearSlider() override { setLookAndFeel (nullptr); }

    private:
        SpinLockedShared<LookType> look;
    };

    // The optional arguments are positional: a row that needs its own range but no captions has to
    // pass an empty caption function to reach the last two.
    template <typename LookType>
    void placeRow (Stage& stage, const juce::String& title, juce::Point<int> origin, juce::Point<int> size, juce::Slider::SliderStyle style,
                   std::initializer_list<double> values, std::function<void (juce::Slider&, int)> configure = {},
                   std::function<juce::String (int)> caption = {}, double minimum = 0.0, double maximum = 1.0)
    {
        stage.addCaption (title, { origin.x, origin.y, 500, 14 });
        int i = 0;

        for (auto value : values)
        {
            auto slider = std::make_unique<DressedLinearSlider<LookType>> (style, value, minimum, maximum);

            // The callback gets the index as well as the slider, since values may repeat: in {
            // 0.0, 0.5, 1.0, 0.7, 0.7 } the last two can be told apart only by position.
            if (configure)
                configure (*slider, i);

            // Sliders sit 24 pixels apart. With origin { 10, 10 } and a width of 20, the third one
            // starts at 10 + 2 * 44 = 98, and at y 28.
            const juce::Rectangle<int> bounds (origin.x + i * (size.x + 24), origin.y + 18, size.x, size.y);
            // Without a caption function the slider's own value serves as its caption.
            stage.place (std::move (slider), bounds, caption ? caption (i) : juce::String (value));
            ++i;
        }
    }
}

GalleryPage makeLinearSlidersPage()
{
    return { "linear-sliders", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 900);
        // Fits rows of five: the fourth slider is marked as hovered through a property, with no
        // mouse involved, and the fifth is disabled. In a row of three it would change nothing.
        const auto hoverLast = [] (juce::Slider& s, int i)
        {
            if (i == 3)
                s.getProperties().set ("kit_hover", true);
            if (i == 4)
                s.setEnabled (false);
        };
        // The return type is deduced as a juce::String by value, so the text is copied out before
        // the temporary array is destroyed. The order has to match the values and the states set
        // by hoverLast.
        const auto stateCaption = [] (int i) { return juce::StringArray { "0", "0.5", "1", "0.7 hover", "0.7 disabled" }[i]; };

        placeRow<KovaCLAF_MSlider> (*stage, "KovaCLAF_MSlider", { 10, 10 }, { 20, 80 }, juce::Slider::LinearVertical, { 0.0, 0.5, 1.0, 0.7, 0.7 },
                                    hoverLast, stateCaption);
        placeRow<KovaCLAF_ProbLFO_ProbSlider> (*stage, "KovaCLAF_ProbLFO_ProbSlider", { 10, 140 }, { 24, 80 }, juce::Slider::LinearVertical,
                                               { 0.0, 0.5, 1.0, 0.7, 0.7 }, hoverLast, stateCaption);
        placeRow<KovaMod2_CLAF_ProbLFO_ProbSlider> (*stage, "KovaMod2_CLAF_ProbLFO_ProbSlider", { 10, 270 }, { 24, 80 },
                                                    juce::Slider::LinearVertical, { 0.0, 0.5, 1.0, 0.7, 0.7 }, hoverLast, stateCaption);
        placeRow<KovaCLAF_Step16StepSlider> (*stage, "KovaCLAF_Step16StepSlider (Mod1/Mod2: 0/0, 0.3/-0.2, 2/-2, hover, disabled)", { 10, 400 },
                                             { 30, 100 }, juce::Slider::LinearBarVertical, { 0.5, 0.5, 0.5, 0.5, 0.5 },
                                             [hoverLast] (juce::Slider& s, int i)
                                             {
                                                 // One entry for each of the five sliders; adding a
                                                 // value to the row means extending both arrays. The
                                                 // third pair, 2 and -2, lies far outside the
                                                 // slider's range of 0 to 1 and is the one captioned
                                                 // "clamped".
                                                 const double mod1[] = { 0.0, 0.3, 2.0, 0.3, 0.3 }, mod2[] = { 0.0, -0.2, -2.0, -0.2, -0.2 };
                                                 s.getProperties().set ("Mod1", mod1[i]);
                                                 s.getProperties().set ("Mod2", mod2[i]);
                                                 // Adds the hover and disabled states on top, which
                                                 // is why the last two sliders repeat the depths of
                                                 // the second: only their state differs from it.
                                                 hoverLast (s, i);
                                             },
                                             [] (int i) { return juce::StringArray { "plain", "mods", "clamped", "hover", "disabled" }[i]; });
        // This row has its own callback because the hover mark belongs on the fifth slider, at +2,
        // and none is disabled. Its range of -2 to 2 replaces the default of 0 to 1, which would
        // cut off the negative values.
        placeRow<KovaCLAF_OctSlider> (*stage, "KovaCLAF_OctSlider (-2 .. +2, hover)", { 10, 560 }, { 90, 18 }, juce::Slider::LinearHorizontal,
                                      { -2.0, -1.0, 0.0, 1.0, 2.0 },
                                      [] (juce::Slider& s, int i) { s.getProperties().set ("kit_hover", i == 4); }, {}, -2.0, 2.0);

        // The same look is used for three rows that differ in the slider's name, so the name has
        // to be set on each slider. In this row the middle one is marked as hovered.
        placeRow<KovaCLAF_HoriSlider> (*stage, "KovaCLAF_HoriSlider: Width, balance, shuffle (disabled last)", { 560, 10 }, { 100, 30 },
                                       juce::Slider::LinearHorizontal, { 0.0, 0.3, 0.8 },
                                       [] (juce::Slider& s, int i) { s.setName ("Width"); s.getProperties().set ("kit_hover", i == 1); });
        placeRow<KovaCLAF_HoriSlider> (*stage, "", { 560, 70 }, { 100, 30 }, juce::Slider::LinearHorizontal, { 0.2, 0.5, 0.8 },
                                       [] (juce::Slider& s, int i) { s.setName ("balance"); s.setEnabled (i != 2); });
        placeRow<KovaCLAF_HoriSlider> (*stage, "", { 560, 130 }, { 100, 30 }, juce::Slider::LinearHorizontal, { 0.2, 0.5, 0.8 },
                                       [] (juce::Slider& s, int i) { s.setName ("shuffle"); s.setEnabled (i != 2); });
        placeRow<KovaCLAF_MixLevSlider> (*stage, "KovaCLAF_MixLevSlider (held by its panel, shown here for reference)", { 560, 200 },
                                         { 30, 100 }, juce::Slider::LinearVertical, { 0.0, 0.5, 1.0, 0.7, 0.7 }, hoverLast, stateCaption);
        // The number is passed to the look as the slider's text suffix, with the value held at
        // 0.8. This row covers 0 to 6, and the next adds 7 to its index to cover 7 to 12.
        placeRow<KovaMod2_CLAF_WaveSlider> (*stage, "KovaMod2_CLAF_WaveSlider (suffix 0..12 at 0.8; empty; 13; 4 at 0)", { 560, 360 },
                                            { 24, 60 }, juce::Slider::LinearBarVertical, { 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8 },
                                            [] (juce::Slider& s, int i) { s.setTextValueSuffix (juce::String (i)); },
                                            [] (int i) { return juce::String (i); });
        placeRow<KovaMod2_CLAF_WaveSlider> (*stage, "", { 560, 460 }, { 24, 60 }, juce::Slider::LinearBarVertical, { 0.8, 0.8, 0.8, 0.8, 0.8, 0.8 },
                                            [] (juce::Slider& s, int i) { s.setTextValueSuffix (juce::String (i + 7)); },
                                            [] (int i) { return juce::String (i + 7); });
        // Special cases: no suffix, the number after the last one above, and suffix 4 again with
        // the slider at 0 instead of 0.8.
        placeRow<KovaMod2_CLAF_WaveSlider> (*stage, "", { 560, 560 }, { 24, 60 }, juce::Slider::LinearBarVertical, { 0.8, 0.8, 0.0 },
                                            [] (juce::Slider& s, int i) { s.setTextValueSuffix (juce::StringArray { "", "13", "4" }[i]); },
                                            [] (int i) { return juce::StringArray { "empty", "13", "4 at 0" }[i]; });
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
