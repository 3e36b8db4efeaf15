/*
 * Renders each gallery page to two PNG files, at scale 1 and 2, and writes an index.html that
 * shows them. main reads the output folder, starts JUCE and one plug-in host, then takes the pages
 * in turn: build, show, settle, prepare, draw, tear down. All pages share that host, and only one
 * page's component exists at a time. Failed writes are counted rather than ending the run, and
 * they decide the exit code.
 */
#include "GalleryPage.h"

#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "harness/PluginWithEditor.h"
#include "support/ScratchFolder.h"

namespace
{
    /** Runs every pending message, so that asynchronous menus and boxes have appeared. */
    void settle()
    {
        // Each round runs one message or, with none waiting, sleeps 2 ms. An idle queue thus costs
        // about 100 ms, and the loop ends even if messages keep posting new ones.
        for (int i = 0; i < 50; ++i)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // FileOutputStream appends to a file that exists, so without the delete a second run would
        // leave the old picture at the front of the file.
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // The @1x and @2x names here must match the files that main writes. A page name goes in as it
    // is, so it has to work both as a file name and as HTML text.
    juce::String indexHtml (const juce::StringArray& names)
    {
        juce::String html ("<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Widget kit gallery</title></head>\n"
                           "<body style=\"background:#111;color:#ddd;font-family:sans-serif\">\n<h1>Widget kit gallery</h1>\n");

        for (const auto& name : names)
            html << "<h2>" << name << "</h2>\n<p><img src=\"" << name << "@1x.png\"> <a href=\"" << name
                 << "@2x.png\">scale 2</a></p>\n";

        return html + "</body></html>\n";
    }
}

int main (int argc, char** argv)
{
    juce::File out;

    // The bound leaves room for a value after the option, so a trailing --out is ignored and ends
    // in the usage text. If the option is repeated, the last one wins; a relative path counts from
    // the working directory.
    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == "--out")
            out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);

    // A default File means that no folder was given. Wrong usage returns 2, failed work returns 1.
    if (out == juce::File())
    {
        std::fprintf (stderr, "usage: kova_kit_gallery --out DIR\n");
        return 2;
    }

    // An existing folder counts as success, and missing parent folders are made too.
    if (! out.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }

    // The pages' plug-in reads and saves its settings and presets in a home folder of its own,
    // never the user's: their window scale or preset folder would change what the pages show,
    // and the pages' settings would replace the user's.
    const ScratchHome home;
    // Must come before any component or message is made. Being declared after home, it also shuts
    // JUCE down while the scratch home still exists.
    const juce::ScopedJuceInitialiser_GUI juce;
    int failures = 0;
    juce::StringArray written;

    {
        // The host lives in this inner block, so it outlasts every page but is gone before JUCE
        // shuts down.
        HostHarness host (48000.0, 512, pluginWithEditor());
        const KitDefaultLookAndFeelScope scope;
        GalleryContext context { host };

        // These are only names and callbacks; no widget is made until build runs. The order here
        // is the order in the index, and names must differ, or a later page would overwrite the
        // pictures of an earlier one.
        const GalleryPage pages[] = { makePalettePage(), makeTypefacesPage(), makeWindowsPage(),
                                      makeShapesPage(), makeRingKnobsPage(), makeSlotKnobsPage(),
                                      makeKnobLayoutsPage(), makeNumberBoxesPage(), makeBoxAndPairPage(),
                                      makeComboBoxPage(), makeMessageWindowPage(), makeIconsPage(),
                                      makeCurveEditorPage(), makeSelectorButtonsPage(), makeSelectorRowsPage(),
                                      makeResetKnobPage(), makeStepKnobsPage(), makeOtherRotariesPage(),
                                      makeSequencerButtonsPage(), makePanelButtonsPage(), makeLabelsPage(),
                                      makeEditorButtonsPage(), makeModButtonsPage(), makeWaveIconsPage(),
                                      makeWaveformLooksPage(),
                                      makeLinearSlidersPage(), makeMenusPage(), makeTabBarsPage(),
                                      makeEditorPage(), makeEditorCompactPage(), makeEditorWideHostPage(),
                                      makeEditorSnapPage(), makeEditorTrigPage(), makeEditorMapPage(),
                                      makeEditorMapWindowPage(), makeEditorCopyQuestionPage(), makeHexaPanelPage(),
                                      makeRecorderPanelPage(), makeRecorderCountWindowPage(),
                                      makeAcidPanelPage(), makeAcidPanelLargePage(), makeStep16PanelPage(),
                                      makeStep16PanelLargePage(), makeCtrlStripsPage(), makeCtrlStripsLargePage(),
                                      makeStepLedPage(),
                                      makeModStripPage(), makeModStripOffPage(), makeModWindowLfoPage (0),
                                      makeModWindowLfoPage (1), makeModWindowLfoPage (2), makeModWindowLfoPage (3),
                                      makeModWindowLfoPage (4), makeModWindowLfoPage (5), makeModWindowLfoPage (6),
                                      makeModWindowLfoPage (7), makeModWindowTypePage(),
                                      makeRackPage(), makeRackMinimisedPage(),
                                      makeMenuBarPage(), makeSaveQuestionPage(), makeFolderNotFoundPage(),
                                      makeAboutPage(), makePresetMenuPage(),
                                      makeM5816PanelPage(), makeM5816PanelLargePage(), makeM5816PopupPage(),
                                      makeDarkPanelPage(), makeDarkPanelLargePage(), makeEuclidPanelPage(),
                                      makeEuclidPanelLargePage(), makeEuclidMarkerPage(),
                                      makeEffectUnitPage (MidiFxUnitType::Velocity, EffectUnitView::alone), makeEffectUnitPage (MidiFxUnitType::Velocity, EffectUnitView::off),
                                      makeEffectUnitPage (MidiFxUnitType::Velocity, EffectUnitView::rackSize), makeEffectUnitPage (MidiFxUnitType::Chance, EffectUnitView::alone),
                                      makeEffectUnitPage (MidiFxUnitType::Chance, EffectUnitView::off), makeEffectUnitPage (MidiFxUnitType::Chance, EffectUnitView::rackSize),
                                      makeEffectUnitPage (MidiFxUnitType::MidiCtrl, EffectUnitView::alone), makeEffectUnitPage (MidiFxUnitType::MidiCtrl, EffectUnitView::off),
                                      makeEffectUnitPage (MidiFxUnitType::MidiCtrl, EffectUnitView::rackSize), makeEffectUnitPage (MidiFxUnitType::MidiCC, EffectUnitView::alone),
                                      makeEffectUnitPage (MidiFxUnitType::MidiCC, EffectUnitView::off), makeEffectUnitPage (MidiFxUnitType::MidiCC, EffectUnitView::rackSize),
                                      makeEffectUnitPage (MidiFxUnitType::Harmonizer, EffectUnitView::alone), makeEffectUnitPage (MidiFxUnitType::Harmonizer, EffectUnitView::off),
                                      makeEffectUnitPage (MidiFxUnitType::Harmonizer, EffectUnitView::rackSize), makeEffectUnitPage (MidiFxUnitType::NoteEcho, EffectUnitView::alone),
                                      makeEffectUnitPage (MidiFxUnitType::NoteEcho, EffectUnitView::off), makeEffectUnitPage (MidiFxUnitType::NoteEcho, EffectUnitView::rackSize),
                                      makeModWindowProbLfoPage(), makeModWindowSahPage(),
                                      makeModWindowMpeHoverPage(),
                                      makeModWindowMpePresetPage(), makeModWindowMpePresetMenuPage(),
                                      makeStepLfoRowsPage(), makeModWindowStepLfoPage (false), makeModWindowStepLfoPage (true) };

        // Only the exact value 1 turns this on; an unset variable gives the empty default and so
        // false.
        const auto windowsAvailable = juce::SystemStats::getEnvironmentVariable ("KOVA_GALLERY_WINDOWS", {}) == "1";
        for (const auto& page : pages)
        {
            auto component = page.build (context);

            // Done before prepare, so that the call-out opens from a component that is already in
            // a window. Without the variable the page is still prepared and drawn, just off the
            // desktop.
            if (page.opensCallOut && windowsAvailable)
                component->addToDesktop (juce::ComponentPeer::windowIsTemporary);

            // A JUCE component starts out invisible, so this is needed for pages on and off the
            // desktop.
            component->setVisible (true);

            // Lets messages posted during the build run first, so that prepare meets a finished
            // page.
            settle();

            // Menus opened here are drawn at once: a menu of a window that is not on the desktop
            // closes itself after a while.
            if (page.prepare)
                page.prepare (*component);

            for (const auto scale : { 1, 2 })
            {
                // The area is in the page's own units and the scale sets the pixels: a 700 x 200
                // page gives 1400 x 400 at scale 2. Whatever lies outside the page's bounds is cut
                // off.
                const auto image = component->createComponentSnapshot (component->getLocalBounds(), true, (float) scale);
                const auto file = out.getChildFile (page.name + "@" + juce::String (scale) + "x.png");

                // A failed write is reported and counted, and the run goes on with the next scale
                // or page.
                if (! writePng (image, file))
                {
                    std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
                    ++failures;
                }
            }

            // Menus are dismissed while the page they belong to still exists, and the messages run
            // before it is deleted. The second settle clears what the deletion posted, so that
            // nothing is left over for the next page.
            juce::PopupMenu::dismissAllActiveMenus();
            settle();
            component.reset();
            settle();
            written.add (page.name);
        }
    }

    // Written last, from the names gathered in the loop, so the index follows the page order; a
    // failure here counts like a failed picture.
    if (! out.getChildFile ("index.html").replaceWithText (indexHtml (written)))
        ++failures;

    std::printf ("%d pages written to %s\n", written.size(), out.getFullPathName().toRawUTF8());
    // One failure of any kind is enough for exit code 1, so a calling script can tell that the set
    // is incomplete.
    return failures == 0 ? 0 : 1;
}
