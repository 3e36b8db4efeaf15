#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

/** The six embedded faces, all built together on first use and kept until JUCE shuts down.
    One instance for all six: JUCE's FreeType face list is single-threaded, so the faces must not
    be created by several lazy statics that two threads could enter at once. Thread-safe (JUCE's
    locked singleton); deleted at shutdown rather than at static destruction, so that JUCE's leak
    checks and a plug-in unload see the glyph caches go. */
struct KitTypefaces : private juce::DeletedAtShutdown
{
    juce::Typeface::Ptr asapRegular, asapMedium, asapSemiBold, asapBold, mogra, chelseaMarket;

    static const KitTypefaces& get();

    /** The face a font's typeface name selects: "Medium", "SemiBold", "Bold"/"Black", "Logo",
        "Numb"; "Thin", "Light", "Regular" and every other name read Asap Regular. Exact,
        case-sensitive comparison; the style flags take no part. */
    juce::Typeface::Ptr forName (const juce::String& typefaceName) const;

    KitTypefaces();
    ~KitTypefaces() override;

    JUCE_DECLARE_SINGLETON (KitTypefaces, false)
};
