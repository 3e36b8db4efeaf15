/*
 * Draws the knob shape paths and the plus-circle icon, each fitted into a box with its name below.
 * There are no child components: everything is painted from the stage's drawBackground hook, which
 * Stage::paint calls after filling the background.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KovaCLAF_ModKnob.h"
#include "gui/kit/resources/KnobShapePaths.h"

GalleryPage makeShapesPage()
{
    return { "shapes", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (700, 170);
        stage->drawBackground = [] (juce::Graphics& g)
        {
            const KnobShapePaths paths;
            const char* names[] = { "frameBrackets", "longBrackets", "emptyPath", "wideBrackets", "centreTriangle" };
            g.setFont (juce::Font ("Medium", 12.0f, juce::Font::plain));

            for (int i = 0; i < 5; ++i)
            {
                // Boxes step by 115, so the fifth spans x 480 to 580 and clears the icon at 600.
                const juce::Rectangle<float> box (20.0f + (float) i * 115.0f, 20.0f, 100.0f, 100.0f);
                g.setColour (juce::Colour (0xff333333));
                g.fillRect (box);
                g.setColour (juce::Colour (0xffeaeae1));

                // Only the triangle, the last path, is filled; the other four are stroked as
                // lines.
                if (i == 4)
                    g.fillPath (kit::fittedCopy (paths[i], box.reduced (10.0f), true));
                else
                    g.strokePath (kit::fittedCopy (paths[i], box.reduced (10.0f), false), juce::PathStrokeType (2.0f));

                g.setColour (juce::Colour (0xffcccccc));
                g.drawText (names[i], box.withY (box.getBottom() + 4).withHeight (14).toNearestInt(), juce::Justification::centred);
            }

            const juce::Rectangle<float> iconBox (600.0f, 20.0f, 80.0f, 80.0f);
            g.setColour (juce::Colour (0xffbfc0c0));
            g.fillPath (kit::fittedCopy (KovaCLAF_ModKnob3::createPlusCircleIcon(), iconBox, true));
            g.setColour (juce::Colour (0xffcccccc));
            // The y of 124 matches the other captions, 20 + 100 + 4, although the icon box is only
            // 80 high.
            g.drawText ("plusCircleIcon", iconBox.withY (124).withHeight (14).expanded (10, 0).toNearestInt(), juce::Justification::centred);
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
