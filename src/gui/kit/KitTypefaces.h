#pragma once

#include <juce_graphics/juce_graphics.h>

/** The six embedded faces, all built together on first use and kept until the process ends.
    One static for all six: JUCE's FreeType face list is single-threaded, so the faces must not be
    created by several lazy statics that two threads could enter at once. Thread-safe. */
struct KitTypefaces
{
    juce::Typeface::Ptr asapRegular, asapMedium, asapSemiBold, asapBold, mogra, chelseaMarket;

    static const KitTypefaces& get();

    /** The face a font's typeface name selects: "Medium", "SemiBold", "Bold"/"Black", "Logo",
        "Numb"; "Thin", "Light", "Regular" and every other name read Asap Regular. Exact,
        case-sensitive comparison; the style flags take no part. */
    juce::Typeface::Ptr forName (const juce::String& typefaceName) const;

private:
    KitTypefaces();
};
