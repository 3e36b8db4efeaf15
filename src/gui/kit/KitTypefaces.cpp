/*
 * Turns the embedded font data into six typefaces, owned by one singleton, and picks among them by
 * name.
 */
#include "gui/kit/KitTypefaces.h"

#include "KovaFonts.h"

namespace
{
    juce::Typeface::Ptr makeFace (const char* data, int size)
    {
        auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        jassert (face != nullptr);
        return face;
    }
}

KitTypefaces::KitTypefaces()
    : asapRegular (makeFace (KovaFonts::AsapRegular_ttf, KovaFonts::AsapRegular_ttfSize)),
      asapMedium (makeFace (KovaFonts::AsapMedium_ttf, KovaFonts::AsapMedium_ttfSize)),
      asapSemiBold (makeFace (KovaFonts::AsapSemiBold_ttf, KovaFonts::AsapSemiBold_ttfSize)),
      asapBold (makeFace (KovaFonts::AsapBold_ttf, KovaFonts::AsapBold_ttfSize)),
      mogra (makeFace (KovaFonts::Mogra_ttf, KovaFonts::Mogra_ttfSize)),
      chelseaMarket (makeFace (KovaFonts::ChelseaMarket_ttf, KovaFonts::ChelseaMarket_ttfSize))
{
}

KitTypefaces::~KitTypefaces()
{
    // JUCE deletes this object directly at shutdown, so the singleton's pointer has to be cleared
    // here or it would dangle.
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (KitTypefaces)

const KitTypefaces& KitTypefaces::get()
{
    // The singleton is declared with false, so a call after its deletion builds a new one. The
    // returned reference must not be kept beyond shutdown.
    return *getInstance();
}

juce::Typeface::Ptr KitTypefaces::forName (const juce::String& name) const
{
    if (name == "Medium")
        return asapMedium;

    if (name == "SemiBold")
        return asapSemiBold;

    if (name == "Bold" || name == "Black")
        return asapBold;

    if (name == "Logo")
        return mogra;

    if (name == "Numb")
        return chelseaMarket;

    // Unknown names end here too, so a caller gets the regular face rather than an error.
    return asapRegular;
}
