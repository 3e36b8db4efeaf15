#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/BottomModSelPanel.h"
#include "gui/editor/ClockSetPanel.h"
#include "gui/editor/CtrlPanel.h"
#include "gui/editor/KovaQuilt2_MidiMapMainPanel.h"
#include "gui/editor/KovaQuilt2_MidiTrigMainPanel.h"
#include "gui/editor/KovaQuilt2_SnapMainPanel.h"
#include "gui/editor/ModeButton2.h"
#include "gui/editor/MyDocumentWindow.h"
#include "gui/editor/SeqModeSources.h"
#include "gui/kit/SeqModeHost.h"
#include "gui/kit/laf/KovaCLAF_TabbedComp.h"
#include "gui/modulation/KovaQuilt2_ModMainPanel.h"
#include "gui/modulation/ModFloatingWndw.h"
#include "gui/sequencers/KovaQuilt2_HexaPanel.h"
#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"
#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"
#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"
#include "gui/sequencers/m5816/KovaQuilt2_M5816Panel.h"
#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"

/** The sequencer area between the menu bar and the rack: the control strip and the clock bar on
    the left, the sequencer panel, the mode display, the lower-area selector and the lower pages,
    on a background drawn once per layout. It also owns the floating modulation window, which it
    adds to the editor while shown. Drags of modulation sources run inside it. [message thread] */
class KovaQuilt2_SeqModeMainPanel : public KovaStrata2_GuiBase,
                                    public juce::DragAndDropContainer,
                                    public SeqModeHost
{
public:
    using Sources = SeqModeSources;

    explicit KovaQuilt2_SeqModeMainPanel (const Sources& sources);
    ~KovaQuilt2_SeqModeMainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Computes every area, renders the background and places the children. */
    void layoutPanels();

    /** Recolours the background, the tab pages and the sequencer panel for schemeIndex. */
    void applyColourScheme() override;

    /** Shows the floating window for unit 0..3, switches it to another unit, or closes it when
        that unit is already shown. Does nothing outside an editor. */
    void showFloatingModWindow (int unit) override;

    /** The panel itself: the reset knobs' count window opens over it. */
    juce::Component& getResetCountArea() noexcept override { return *this; }

    /** Shows lower page 0 Mod, 1 Snap, 2 Trig Mode or 3 Midi Map (clamped) and stores it as
        "modsnapwndw". */
    void selectLowerTab (int index);

    /** The Hexa pitch knobs re-read their note names (display scale or mode changed). */
    void updatePitchNames();

    CtrlPanel& getCtrlPanel() noexcept { return ctrlPanel; }
    ModeButton2& getModeButtons() noexcept { return modeButtons; }
    juce::TabbedComponent& getSequencerTabs() noexcept { return sequencerTabs; }
    KovaQuilt2_HexaPanel& getHexaPanel() noexcept { return hexaPanel; }

    /** The panels of the sequencers not shown. Each is built, bound and coloured on its first
        request and kept from then on, never placed. */
    KovaQuilt2_AcidPanel& getAcidPanel();
    KovaQuilt2_Step16Panel& getStep16Panel();
    KovaQuilt2_DarkPanel& getDarkPanel();
    KovaQuilt2_M5816Panel& getM5816Panel();
    KovaQuilt2_EuclidPanel& getEuclidPanel();
    ClockSetPanel& getClockSetPanel() noexcept { return clockSetPanel; }
    KovaQuilt2_ModMainPanel& getModulationStrip() noexcept { return modulationStrip; }
    juce::TabbedComponent& getLowerTabs() noexcept { return lowerTabs; }
    KovaQuilt2_SnapMainPanel& getSnapshotPanel() noexcept { return snapshotPanel; }
    KovaQuilt2_MidiTrigMainPanel& getMidiTriggerPanel() noexcept { return midiTriggerPanel; }
    KovaQuilt2_MidiMapMainPanel& getMidiMapPanel() noexcept { return midiMapPanel; }
    BottomModSelPanel& getSelector() noexcept { return selector; }
    MyDocumentWindow& getFloatingWindow() noexcept { return floatingWindow; }
    ModFloatingWndw& getFloatingEditor() noexcept { return floatingEditor; }
    juce::Rectangle<int> getFloatingBounds() const noexcept { return floatingBounds; }

    /** "MOD1".."MOD4": the floating window's title for unit 0..3. */
    const juce::StringArray unitTitles { "MOD1", "MOD2", "MOD3", "MOD4" };

    /** The M5816 strip's velocity and gate global/step switches: "Step" (1) enables the Velo and
        Gate rows of the M5816 and Step16 panels and the Euclid tracks' Velo and Gate knobs. */
    void applyGlobalStepStates();
    void sliderValueChanged (juce::Slider*) override;

private:
    void placeChildren();
    void renderBackground();

    /** The hidden panels built so far, in mode order. */
    std::vector<KovaStrata2_GuiBase*> builtHiddenPanels() const;
    /** The hidden panel in the slot, built first when missing: then bound, coloured and given
        the global/step switches. */
    template <typename Panel, typename... Args>
    Panel& hiddenPanel (std::unique_ptr<Panel>& slot, Args&&... constructorArgs);

    SpinLockedShared<KovaCLAF_Base> lookAndFeel;
    SpinLockedShared<KovaCLAF_TabbedComp> tabLook;

    // The last layout's areas, which the background is drawn from.
    juce::Rectangle<float> bodyArea, leftArea, bottomArea, selectorArea, clockArea;
    juce::Rectangle<int> ctrlBounds, clockBounds, sequencerBounds, lowerBounds, selectorBounds, modeBounds, floatingBounds;

    CtrlPanel ctrlPanel;
    ModeButton2 modeButtons;
    juce::TabbedComponent sequencerTabs { juce::TabbedButtonBar::TabsAtTop };
    // What the hidden panels are built on when first asked for.
    juce::AudioProcessorValueTreeState& parameterState;
    juce::Value& enginePosition;
    EuclidParams* euclidParams = nullptr;

    // Mode order around the Hexa panel. Only the Hexa panel shows; the others are built on
    // request (nothing in the window shows them), and opening the window skips their cost.
    std::unique_ptr<KovaQuilt2_AcidPanel> acidPanel;
    std::unique_ptr<KovaQuilt2_DarkPanel> darkPanel;
    std::unique_ptr<KovaQuilt2_M5816Panel> m5816Panel;
    std::unique_ptr<KovaQuilt2_Step16Panel> step16Panel;
    KovaQuilt2_HexaPanel hexaPanel;
    std::unique_ptr<KovaQuilt2_EuclidPanel> euclidPanel;
    ClockSetPanel clockSetPanel;
    KovaQuilt2_SnapMainPanel snapshotPanel;
    KovaQuilt2_ModMainPanel modulationStrip;
    KovaQuilt2_MidiTrigMainPanel midiTriggerPanel;
    KovaQuilt2_MidiMapMainPanel midiMapPanel;
    juce::TabbedComponent lowerTabs { juce::TabbedButtonBar::TabsAtTop };
    BottomModSelPanel selector;
    juce::Image backgroundImage;
    MyDocumentWindow floatingWindow { "Test", juce::Colours::black, juce::DocumentWindow::closeButton, false };
    ModFloatingWndw floatingEditor;

    juce::ValueTree uiStateTree;
    const juce::Identifier lowerTabKey { "modsnapwndw" };
    juce::CriticalSection backgroundLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaQuilt2_SeqModeMainPanel)
};
