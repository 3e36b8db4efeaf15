/*
 * Builds two gallery pages about waveform icons. The first strokes paths taken straight from a
 * WaveIconSet: both icon rows, then the step shapes at three amplitudes. The second shows the
 * looks at work on real buttons and labels, which are told their wave by their text. Captions are
 * added while a page is built, but the paths are stroked later, whenever the stage paints its
 * background.
 */
#include "DressedButton.h"

#include "gui/kit/laf/KovaCLAF_WaveformLooks.h"
#include "gui/kit/resources/KnobShapePaths.h"
#include "gui/kit/resources/WaveIconSet.h"

namespace
{
    // These names caption the icons by index, so their order has to follow the icon set's. The
    // loops below use fixed counts of 8 and 13, which must change together with these arrays.
    const char* lfoNames[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
    const char* stepNames[] = { "Sin", "SinRev", "Tri", "TriRev", "Up", "Down", "UpC1", "DownC1", "UpC2", "DownC2", "RectUp", "RectDown", "Bias" };

    // Maps the 100 x 100 design box onto the cell by scaling first and moving second. In a 64 px
    // cell at (10, 40), the point (50, 50) lands on (42, 72). The transform applies to the path's
    // points before stroking, so the line stays 1.5 thick at any cell size.
    void strokeIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> cell)
    {
        g.setColour (juce::Colour (0xff3a3a3a));
        g.drawRect (cell, 1.0f);
        g.setColour (juce::Colour (0xffdddddd));
        // The design box, not the outline's bounds, is what the cell shows.
        g.strokePath (icon, juce::PathStrokeType (1.5f),
                      juce::AffineTransform::scale (cell.getWidth() / 100.0f, cell.getHeight() / 100.0f).translated (cell.getPosition()));
    }
}

GalleryPage makeWaveIconsPage()
{
    return { "wave-icons", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 640);
        // Shared, because the paint callback below copies the pointer and needs the set after this
        // builder has returned.
        auto set = std::make_shared<WaveIconSet>();
        stage->addCaption ("lfoIcons (100 x 100 design box)", { 10, 10, 500, 14 });
        stage->addCaption ("stepIcons", { 10, 150, 500, 14 });
        stage->addCaption ("stepShapes at amplitude 0, 0.5 and 1", { 10, 300, 500, 14 });

        for (int i = 0; i < 8; ++i)
            stage->addCaption (lfoNames[i], { 10 + i * 80, 112, 64, 14 });

        // The columns are 80 px apart, so the thirteenth starts at 970 and ends at 1034, inside
        // the 1080 px stage.
        for (int i = 0; i < 13; ++i)
        {
            stage->addCaption (stepNames[i], { 10 + i * 80, 252, 64, 14 });
            stage->addCaption (stepNames[i], { 10 + i * 80, 600, 64, 14 });
        }

        stage->drawBackground = [set] (juce::Graphics& g)
        {
            for (int i = 0; i < 8; ++i)
                strokeIcon (g, set->lfoIcons[(size_t) i], { 10.0f + (float) i * 80.0f, 40.0f, 64.0f, 64.0f });

            for (int i = 0; i < 13; ++i)
                strokeIcon (g, set->stepIcons[(size_t) i], { 10.0f + (float) i * 80.0f, 180.0f, 64.0f, 64.0f });

            const float amplitudes[] = { 0.0f, 0.5f, 1.0f };

            for (int row = 0; row < 3; ++row)
            {
                for (int i = 0; i < 13; ++i)
                {
                    // Rows start at 330, 420 and 510; the last cell ends at 570, which leaves room
                    // for the captions at 600.
                    const juce::Rectangle<float> cell (14.0f + (float) i * 80.0f, 330.0f + (float) row * 90.0f, 56.0f, 60.0f);
                    g.setColour (juce::Colour (0xff3a3a3a));
                    // The frame sits 2 px outside the cell, so a shape that reaches the cell's
                    // edge does not run along the frame's line.
                    g.drawRect (cell.expanded (2.0f), 1.0f);
                    g.setColour (juce::Colour (0xff3a93bc));
                    // The builders measure the top level from 0, so draw in the cell's own frame.
                    g.saveState();
                    // setOrigin adds to the current origin, so without the save and restore around
                    // it each cell's offset would pile onto the previous one. The cell positions
                    // are whole numbers, so toInt loses nothing.
                    g.setOrigin (cell.getPosition().toInt());
                    g.strokePath (set->makeStepShape (i, amplitudes[row], cell.withZeroOrigin()), juce::PathStrokeType (1.5f));
                    g.restoreState();
                }
            }
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}

GalleryPage makeWaveformLooksPage()
{
    return { "waveform-looks", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (1080, 900);
        const auto colours = [] (juce::TextButton& b)
        {
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3a93bc));
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe4dd43));
        };

        // "Saw" here and "Lock" in the next set are not in the name arrays above, so the page also
        // shows how each look treats those texts.
        placeButtonStates<KovaCLAF_WaveformButton> (*stage, "KovaCLAF_WaveformButton", { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd", "Saw" },
                                                    { 10, 10 }, { 40, 30 }, colours);
        placeButtonStates<KovaMod2_CLAF_SLfoButton2> (*stage, "KovaMod2_CLAF_SLfoButton2",
                                                      { "Sin", "SinRev", "Tri", "TriRev", "Up", "Down", "UpC1", "DownC1", "UpC2", "DownC2",
                                                        "RectUp", "RectDown", "Bias", "Lock" },
                                                      { 420, 10 }, { 90, 30 },
                                                      [] (juce::TextButton& b)
                                                      {
                                                          b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff2d4a5a));
                                                          b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
                                                      });

        // A label that carries its own hold on the look, so the look stays available for as long
        // as the label lives on the stage.
        struct WaveLabel : public juce::Label
        {
            explicit WaveLabel (const juce::String& text) : juce::Label ({}, text)
            {
                setLookAndFeel (&look.get());
                setColour (juce::Label::backgroundColourId, juce::Colour (0xff2a2a2a));
                setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
            }

            // Runs before the look member is released, so the base label is not left pointing at
            // it.
            ~WaveLabel() override { setLookAndFeel (nullptr); }
            SpinLockedShared<KovaMod2_CLAF_WaveformLabel> look;
        };

        stage->addCaption ("KovaMod2_CLAF_WaveformLabel", { 10, 480, 300, 14 });
        const char* names[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

        // Labels are 40 px wide at a 48 px pitch, which leaves 8 px between neighbours; the last
        // spans 346 to 386.
        for (int i = 0; i < 8; ++i)
            stage->place (std::make_unique<WaveLabel> (names[i]), { 10 + i * 48, 500, 40, 20 }, names[i]);

        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
