#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

class HostHarness;
class KovaQuilt2_SeqModeMainPanel;

/** A gallery page: a component that owns the widgets it shows and writes a caption under each. */
class Stage : public juce::Component
{
public:
    Stage (int width, int height, juce::Colour background = juce::Colour (0xff202020));

    /** Adds the widget at the given bounds with a caption under it; returns it. */
    template <typename WidgetType>
    WidgetType& place (std::unique_ptr<WidgetType> widget, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        auto& ref = *widget;
        addAndMakeVisible (ref);
        ref.setBounds (bounds);
        captions.push_back ({ caption, bounds.withY (bounds.getBottom() + 2).withHeight (14).expanded (20, 0) });
        owned.add (widget.release());
        return ref;
    }

    void addCaption (const juce::String& text, juce::Rectangle<int> area) { captions.push_back ({ text, area }); }
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    /** Drawn by the page itself over its background (paths, swatches, texts). */
    std::function<void (juce::Graphics&)> drawBackground, drawOver;

private:
    juce::Colour background;
    juce::OwnedArray<juce::Component> owned;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

namespace juce
{
    // JUCE's own message pump on Linux, which its headers do not declare.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Lets asynchronous boxes, selections and timers arrive before a page is drawn. */
inline void settleMessages()
{
    for (int i = 0; i < 60; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

/** What every page may use: the harness processor (for pages that need the real editor or parameters). */
struct GalleryContext
{
    HostHarness& host;
};

struct GalleryPage
{
    juce::String name;
    std::function<std::unique_ptr<juce::Component> (GalleryContext&)> build;
    /** Runs after the page is built and shown (opens menus and the like), before the snapshot. */
    std::function<void (juce::Component&)> prepare;
    /** The page opens a modal call-out, which takes the keyboard focus: it is prepared in a desktop
        window (where the gallery has a window manager), since only a showing component can take it. */
    bool opensCallOut = false;
};

GalleryPage makePalettePage();
GalleryPage makeTypefacesPage();
GalleryPage makeWindowsPage();
GalleryPage makeShapesPage();
GalleryPage makeRingKnobsPage();
GalleryPage makeSlotKnobsPage();
GalleryPage makeKnobLayoutsPage();
GalleryPage makeNumberBoxesPage();
GalleryPage makeBoxAndPairPage();
GalleryPage makeComboBoxPage();
GalleryPage makeMessageWindowPage();
GalleryPage makeIconsPage();
GalleryPage makeCurveEditorPage();
GalleryPage makeSelectorButtonsPage();
GalleryPage makeSelectorRowsPage();
GalleryPage makeResetKnobPage();
GalleryPage makeStepKnobsPage();
GalleryPage makeOtherRotariesPage();
GalleryPage makeSequencerButtonsPage();
GalleryPage makePanelButtonsPage();
GalleryPage makeLabelsPage();
GalleryPage makeEditorButtonsPage();
GalleryPage makeModButtonsPage();
GalleryPage makeWaveIconsPage();
GalleryPage makeWaveformLooksPage();
GalleryPage makeLinearSlidersPage();
GalleryPage makeMenusPage();
GalleryPage makeTabBarsPage();
GalleryPage makeEditorPage();
GalleryPage makeEditorCompactPage();
GalleryPage makeEditorWideHostPage();
GalleryPage makeEditorSnapPage();
GalleryPage makeEditorTrigPage();
GalleryPage makeEditorMapPage();
GalleryPage makeEditorMapWindowPage();
GalleryPage makeEditorCopyQuestionPage();
GalleryPage makeHexaPanelPage();
GalleryPage makeRecorderPanelPage();
GalleryPage makeRecorderCountWindowPage();
GalleryPage makeAcidPanelPage();
GalleryPage makeAcidPanelLargePage();
GalleryPage makeStep16PanelPage();
GalleryPage makeStep16PanelLargePage();
GalleryPage makeCtrlStripsPage();
GalleryPage makeCtrlStripsLargePage();
GalleryPage makeStepLedPage();
GalleryPage makeModStripPage();
GalleryPage makeModStripOffPage();
GalleryPage makeModWindowLfoPage (int wave);
GalleryPage makeModWindowTypePage();
GalleryPage makeRackPage();
GalleryPage makeRackMinimisedPage();
GalleryPage makeMenuBarPage();
GalleryPage makeSaveQuestionPage();
GalleryPage makeFolderNotFoundPage();
GalleryPage makeAboutPage();
GalleryPage makePresetMenuPage();
GalleryPage makeM5816PanelPage();
GalleryPage makeM5816PanelLargePage();
GalleryPage makeM5816PopupPage();
GalleryPage makeDarkPanelPage();
GalleryPage makeDarkPanelLargePage();
GalleryPage makeEuclidPanelPage();
GalleryPage makeEuclidPanelLargePage();
GalleryPage makeEuclidMarkerPage();

#include "midifx/MidiFxUnitType.h"

/** The effect units that the rack builds but does not place: alone at 400 x 200 (the note echo
    400 x 180), switched off, and at their size in the rack. */
enum class EffectUnitView
{
    alone,
    off,
    rackSize
};

GalleryPage makeEffectUnitPage (MidiFxUnitType type, EffectUnitView view);
GalleryPage makeModWindowProbLfoPage();
GalleryPage makeModWindowSahPage();
GalleryPage makeModWindowMpeHoverPage();
GalleryPage makeModWindowMpePresetPage();
GalleryPage makeModWindowMpePresetMenuPage();
GalleryPage makeStepLfoRowsPage();
GalleryPage makeModWindowStepLfoPage (bool rateMode2);

/** A page of the editor with the floating modulation window open on unit 1, after setting the
    given parameters; afterOpening prepares the window's content. */
GalleryPage makeModWindowPage (const juce::String& name, std::vector<std::pair<juce::String, float>> params,
                               std::function<void (KovaQuilt2_SeqModeMainPanel&)> afterOpening);
