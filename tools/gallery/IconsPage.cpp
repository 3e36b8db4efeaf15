/*
 * Draws each icon listed by the kit at two sizes in a grid, with its name below. The builder only
 * sizes the stage and installs a painter; the paths are loaded and filled whenever that painter
 * runs.
 */
#include "GalleryPage.h"

#include "gui/kit/laf/KitButtonDrawing.h"
#include "gui/kit/resources/KitIcons.h"

GalleryPage makeIconsPage()
{
    return { "icons", [] (GalleryContext&)
    {
        // Being constexpr, these can be used inside the captureless painter below.
        constexpr int columns = 8, cellW = 120, cellH = 104;
        // Six rows of eight hold 48 icons; a longer list needs a taller stage, since the painter
        // itself has no row limit.
        auto stage = std::make_unique<Stage> (columns * cellW + 20, 6 * cellH + 20);
        stage->drawBackground = [] (juce::Graphics& g)
        {
            g.setFont (kit::faceAtHeight ("Medium", 11.0f));
            int i = 0;

            for (auto id : KitIcons::allIds())
            {
                // Icon 10 falls in column 2 of row 1, so its cell starts at x 250, y 114.
                const auto cell = juce::Rectangle<int> (10 + (i % columns) * cellW, 10 + (i / columns) * cellH, cellW, cellH);
                const auto path = KitIcons::load (id);
                g.setColour (juce::Colour (0xff333333));
                g.fillRect (cell.getX() + 4, cell.getY() + 4, 64, 64);
                g.fillRect (cell.getX() + 76, cell.getY() + 4, 16, 16);
                g.setColour (juce::Colour (0xffeaeae1));
                kit::fillFitted (g, path, juce::Rectangle<float> ((float) cell.getX() + 4, (float) cell.getY() + 4, 64, 64));
                kit::fillFitted (g, path, juce::Rectangle<float> ((float) cell.getX() + 76, (float) cell.getY() + 4, 16, 16));
                g.setColour (juce::Colour (0xffcccccc));
                g.drawText (KitIcons::nameOf (id), cell.getX(), cell.getY() + 72, cellW - 4, 14, juce::Justification::centredLeft);
                ++i;
            }
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
