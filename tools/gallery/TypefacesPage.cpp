/*
 * Draws one row for each typeface name, pairing the name asked for with the typeface and style
 * that JUCE resolved it to, then a sample line in that font.
 */
#include "GalleryPage.h"

GalleryPage makeTypefacesPage()
{
    return { "typefaces", [] (GalleryContext&)
    {
        auto stage = std::make_unique<Stage> (760, 420);
        stage->drawBackground = [] (juce::Graphics& g)
        {
            // "Medium" and "medium" differ only in case, so their rows show whether the lookup
            // treats them alike.
            const char* names[] = { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black", "Logo", "Numb", "medium" };
            auto y = 10;

            for (const auto* name : names)
            {
                const juce::Font font (name, 1.0f, juce::Font::bold);
                const auto sized = font.withPointHeight (22.0f);
                g.setColour (juce::Colour (0xff999999));
                g.setFont (juce::Font ("Regular", 13.0f, juce::Font::plain));
                g.drawText (juce::String ("\"") + name + "\" -> " + sized.getTypefacePtr()->getName() + " "
                                + sized.getTypefacePtr()->getStyle(),
                            10, y, 260, 36, juce::Justification::centredLeft);
                g.setColour (juce::Colour (0xffeeeeee));
                g.setFont (sized);
                g.drawText ("KOVA Strata 0123456789 +7st 1/2T", 280, y, 470, 36, juce::Justification::centredLeft);
                // Ten rows of 40 px start at 10, so the last ends at 370 + 36 = 406, inside the
                // 420 px stage.
                y += 40;
            }
        };
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
