/*
 * Shows the same message window twice: with a short text in palette colours, and with a longer,
 * multi-line text in fixed colours. Both are placed on one stage at different sizes.
 */
#include "GalleryPage.h"

#include "gui/kit/KovaMessageWindow.h"
#include "gui/kit/resources/SpinLockedShared.h"
#include "gui/kit/resources/ThemePalette.h"

GalleryPage makeMessageWindowPage()
{
    return { "message-window", [] (GalleryContext&)
    {
        // Used only while the page is being built, to look up the first window's two leading
        // colours.
        const SpinLockedShared<ThemePalette> palette;
        const juce::Colour black (0xff000000);
        auto stage = std::make_unique<Stage> (820, 560);

        stage->place (std::make_unique<KovaMessageWindow> ("Preset folder not found", (*palette)[120], (*palette)[121],
                                                           black, black, black, black),
                      { 20, 20, 780, 227 }, "\"Preset folder not found\" at a 650-pixel editor");

        // The adjacent literals join into one string with two line breaks, so the long third line
        // is the one that needs wrapping.
        stage->place (std::make_unique<KovaMessageWindow> ("KOVA-Strata2 free\nversion 1.0.24\nA message that runs over "
                                                           "several lines is wrapped and squeezed before it is cut",
                                                           juce::Colour (0xff202020), juce::Colour (0xffdddddd), black,
                                                           black, black, black),
                      { 20, 280, 570, 250 }, "the editor's message window, half size");
        return std::unique_ptr<juce::Component> (std::move (stage));
    }, {} };
}
