/*
 * Draws a numbered swatch for each word of the two shared colour tables, to look up a colour by
 * its index. The page has no child components: the stage calls the drawBackground function, which
 * reads both tables and paints them in rows of 16.
 */
#include "GalleryPage.h"

#include "gui/kit/resources/AccentColourTable.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

GalleryPage makePalettePage()
{
    return { "palette", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (820, 560);
        stage->drawBackground = [] (juce::Graphics& g)
        {
            const SpinLockedShared<ThemePalette> palette;
            const SpinLockedShared<AccentColourTable> accents;
            g.setFont (juce::Font ("Regular", 10.0f, juce::Font::plain));

            const auto swatch = [&g] (juce::Colour c, int x, int y, const juce::String& label)
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 40));
                // The checkerboard goes under the colour, so a colour with some transparency lets
                // the pattern through and an opaque one hides it.
                g.fillCheckerBoard ({ (float) x, (float) y, 40.0f, 24.0f }, 6.0f, 6.0f, juce::Colour (0xff555555), juce::Colour (0xff333333));
                g.setColour (c);
                g.fillRect (x, y, 40, 24);
                g.setColour (juce::Colour (0xffbbbbbb));
                g.drawText (label, x, y + 24, 40, 12, juce::Justification::centred);
            };

            g.setColour (juce::Colour (0xffdddddd));
            // The counts in this heading and the one below are plain text and do not follow
            // numWords.
            g.drawText ("ThemePalette (122 words)", 10, 4, 300, 16, juce::Justification::left);

            // A 44 pixel row holds the 24 high swatch, its 12 high label and a gap of 8. Word 121
            // falls in column 9 of row 7, at 460, 332, and its label ends at 368, above the next
            // heading.
            for (int word = 0; word < ThemePalette::numWords; ++word)
                swatch ((*palette)[word], 10 + (word % 16) * 50, 24 + (word / 16) * 44, juce::String (word));

            g.setColour (juce::Colour (0xffdddddd));
            g.drawText ("AccentColourTable (23 words)", 10, 384, 300, 16, juce::Justification::left);

            for (int word = 0; word < AccentColourTable::numWords; ++word)
                swatch ((*accents)[word], 10 + (word % 16) * 50, 404 + (word / 16) * 44, juce::String (word));
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
