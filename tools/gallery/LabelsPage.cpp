/*
 * Builds a page of sample labels, one captioned row for each look, in two columns. The two column
 * functions list the looks with their texts, positions and sizes, and pass them to one row
 * builder. That builder creates a label for each text, lets an optional callback adjust it, and
 * hands it to the stage. Each label holds its look for as long as it uses it and detaches from it
 * before the look member goes away.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_BarLabels.h"
#include "gui/kit/laf/KovaCLAF_StepLabels.h"
#include "gui/kit/resources/SpinLockedShared.h"

namespace
{
    /** A label wearing a shared kit look. */
    template <typename LookType>
    class DressedLabel : public juce::Label
    {
    public:
        // Sets neutral default colours; a row's configure callback runs after this constructor and
        // can therefore replace them.
        explicit DressedLabel (const juce::String& text)
        {
            setText (text, juce::dontSendNotification);
            // The look member is already constructed when this body runs, so its reference is
            // valid here.
            setLookAndFeel (&look.get());
            setColour (juce::Label::backgroundColourId, juce::Colour (0xff2a2a2a));
            setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
            setJustificationType (juce::Justification::centred);
        }

        // The label keeps only a plain pointer to its look. This body runs before the look member
        // is destroyed, and the juce::Label base is destroyed after it, so without the reset the
        // base would be left pointing at a look it no longer holds.
        ~DressedLabel() override { setLookAndFeel (nullptr); }

    private:
        SpinLockedShared<LookType> look;
    };

    /** One row: the look's name, then one label per text. */
    template <typename LookType>
    void placeLabels (Stage& stage, const juce::String& title, const juce::StringArray& texts, juce::Point<int> origin,
                      juce::Point<int> size, std::function<void (juce::Label&)> configure = {})
    {
        // The caption takes the top of the row, 14 pixels high; the labels start 18 pixels below
        // the origin, which leaves a gap of 4.
        stage.addCaption (title, { origin.x, origin.y, 400, 14 });

        for (int i = 0; i < texts.size(); ++i)
        {
            auto label = std::make_unique<DressedLabel<LookType>> (texts[i]);

            // Calling an empty std::function throws, so rows without a callback have to skip this.
            // The callback runs before the label is placed and while this function still owns it.
            if (configure)
                configure (*label);

            // Labels sit 12 pixels apart. With an origin of x 10, y 10 and a width of 70, the
            // third label (i = 2) starts at 10 + 2 * 82 = 174, and at y 28.
            const juce::Rectangle<int> bounds (origin.x + i * (size.x + 12), origin.y + 18, size.x, size.y);
            // The caption is built from texts[i] because the label is given up in this same call.
            // Line breaks become bars, so the text "Trig\nChance" is captioned as "Trig|Chance" on
            // a single line.
            stage.place (std::move (label), bounds, "\"" + texts[i].replace ("\n", "|") + "\"");
        }
    }

    // Row positions are set by hand, so a taller label needs a larger step to the next row: the
    // 30-pixel labels at y 250 end at 298, and the next caption starts at 320.
    void placeStepLabels (Stage& stage, int x)
    {
        const juce::Point<int> size { 70, 20 };
        placeLabels<KovaCLAF_StepLabel> (stage, "KovaCLAF_StepLabel", { "1", "16" }, { x, 10 }, size);
        placeLabels<KovaCLAF_ButtonModLabel> (stage, "KovaCLAF_ButtonModLabel", { "Gate", "Accent" }, { x, 70 }, size);
        placeLabels<KovaCLAF_SecLabel3> (stage, "KovaCLAF_SecLabel3", { "Steps", "Rate" }, { x, 130 }, size);
        placeLabels<KovaCLAF_NumbLabel> (stage, "KovaCLAF_NumbLabel", { "127", "CC 74" }, { x, 190 }, size);
        placeLabels<KovaCLAF_TwoLinesLabel> (stage, "KovaCLAF_TwoLinesLabel", { "Trig\nChance", "Velo" }, { x, 250 }, { 70, 30 });
        placeLabels<KovaCLAF_MidiTrigLabel> (stage, "KovaCLAF_MidiTrigLabel", { "Trigger", "Note" }, { x, 320 }, size);
        placeLabels<KovaCLAF_SnapButtonLabel> (stage, "KovaCLAF_SnapButtonLabel", { "Snap 1", "Chain" }, { x, 380 }, size);
        placeLabels<KovaCLAF_EuclidModRangeLabel> (stage, "KovaCLAF_EuclidModRangeLabel (any text)", { "xyz", "" }, { x, 440 }, { 90, 20 });
        placeLabels<KovaCLAF_SeqPitchLabel> (stage, "KovaCLAF_SeqPitchLabel", { "C3", "F#4" }, { x, 500 }, size);
        placeLabels<KovaCLAF_TpLabel> (stage, "KovaCLAF_TpLabel (values)", { "0.5", "0", "-0.5", "7" }, { x, 560 }, size);
        // "abc" is not a number, so this row also shows what the look does with text it cannot
        // read as a value.
        placeLabels<KovaCLAF_OctLabel> (stage, "KovaCLAF_OctLabel (values)", { "2", "abc", "-1" }, { x, 620 }, size);
        placeLabels<KovaCLAF_MultilineLabel> (stage, "KovaCLAF_MultilineLabel (default; Medium 0.3 wrapped)",
                                              { "Learn", "Move a control, then turn a knob to map it to the control" }, { x, 680 },
                                              { 160, 40 },
                                              [] (juce::Label& l)
                                              {
                                                  // The choice goes by the label's own text, so
                                                  // rewording "Learn" in the list above means changing
                                                  // it here too. "Learn" is left without the property
                                                  // and shows the default size.
                                                  if (l.getText() != "Learn")
                                                      l.getProperties().set ("fontsize", 0.3);
                                              });
        // Both labels have the same text, so the yellow set here, in place of the constructor's
        // grey, is what they have to show.
        placeLabels<KovaCLAF_HexaStepLedLabel> (stage, "KovaCLAF_HexaStepLedLabel", { "", "" }, { x, 760 }, { 20, 20 },
                                                [] (juce::Label& l) { l.setColour (juce::Label::textColourId, juce::Colour (0xffe4dd43)); });
        // Every label in this row carries the "SVG" property. The next row repeats three of the
        // texts with the same look but without it, so the two can be compared directly.
        placeLabels<KovaCLAF_HexaMsliderLabel> (stage, "KovaCLAF_HexaMsliderLabel with \"SVG\"", { ">", "<", "=", "?", "C", ">>" },
                                                { x, 820 }, { 30, 20 }, [] (juce::Label& l) { l.getProperties().set ("SVG", 1); });
        placeLabels<KovaCLAF_HexaMsliderLabel> (stage, "KovaCLAF_HexaMsliderLabel without \"SVG\"", { ">", "C", ">>" }, { x, 880 },
                                                { 30, 20 });
    }

    void placeBarLabels (Stage& stage, int x)
    {
        const juce::Point<int> size { 90, 20 };
        placeLabels<KovaCLAF_InfoSvgLabel> (stage, "KovaCLAF_InfoSvgLabel", { "", "any" }, { x, 10 }, { 20, 20 });
        placeLabels<KovaCLAF_TooltipLabel> (stage, "KovaCLAF_TooltipLabel", { "Mod depth of this parameter, right click/drag&drop to assign a mod source" },
                                            { x, 70 }, { 300, 20 });
        // The comparison doubles as the enabled flag: "Rate" stays enabled and "Depth" is
        // disabled.
        placeLabels<KovaCLAF_SliderLabel> (stage, "KovaCLAF_SliderLabel (enabled; disabled)", { "Rate", "Depth" }, { x, 130 }, size,
                                           [] (juce::Label& l) { l.setEnabled (l.getText() == "Rate"); });
        placeLabels<KovaCLAF_MenuLabel> (stage, "KovaCLAF_MenuLabel", { "Init", "Acid Lead 2" }, { x, 190 }, { 120, 22 });
        placeLabels<KovaCLAF_FxUnitLabel> (stage, "KovaCLAF_FxUnitLabel", { "Note Echo", "Velocity" }, { x, 250 }, size);
        placeLabels<KovaCLAF_MacroButtonLabel> (stage, "KovaCLAF_MacroButtonLabel", { "Macro 1", "Clock" }, { x, 310 }, size);
        placeLabels<KovaCLAF_ParamLabel> (stage, "KovaCLAF_ParamLabel", { "Gate", "Swing" }, { x, 370 }, size);
        placeLabels<KovaCLAF_SecLabel4> (stage, "KovaCLAF_SecLabel4 (default; Bold 0.5)", { "Recorder", "Export" }, { x, 430 }, size,
                                         [] (juce::Label& l)
                                         {
                                             // Only "Export" gets the face and size properties, so
                                             // "Recorder" beside it keeps the look's defaults.
                                             if (l.getText() == "Export")
                                             {
                                                 l.getProperties().set ("fontface", "Bold");
                                                 l.getProperties().set ("fontsize", 0.5);
                                             }
                                         });
        placeLabels<KovaMod2_CLAF_SectionLabel> (stage, "KovaMod2_CLAF_SectionLabel", { "Sample & Hold" }, { x, 490 }, { 120, 20 });
        placeLabels<KovaMod2_CLAF_DescriptLabel> (stage, "KovaMod2_CLAF_DescriptLabel", { "Attack time of the envelope" }, { x, 550 },
                                                  { 200, 20 });
        placeLabels<KovaMod2_CLAF_ParamLabel> (stage, "KovaMod2_CLAF_ParamLabel", { "Prob", "Rate" }, { x, 610 }, size);
        placeLabels<KovaMod2_CLAF_StepLedLabel> (stage, "KovaMod2_CLAF_StepLedLabel", { "off", "lit" }, { x, 670 }, { 16, 8 },
                                                 [] (juce::Label& l)
                                                 {
                                                     // "off" keeps the dark background from the
                                                     // constructor; only "lit" is given the yellow one.
                                                     if (l.getText() == "lit")
                                                         l.setColour (juce::Label::backgroundColourId, juce::Colour (0xffe4dd43));
                                                 });
    }
}

GalleryPage makeLabelsPage()
{
    return { "labels", [] (GalleryContext&)
    {
        // The lowest row starts at y 880 and its labels end at 918, inside the height of 940.
        // Captions are 400 wide, so the left column's end at 410, before the right column begins
        // at 560.
        auto stage = std::make_unique<Stage> (1080, 940);
        placeStepLabels (*stage, 10);
        placeBarLabels (*stage, 560);
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
