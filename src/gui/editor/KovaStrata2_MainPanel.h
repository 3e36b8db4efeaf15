#pragma once

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/KovaStrata2_BottomPanel.h"
#include "gui/editor/KovaStrata2_MenuPanel.h"
#include "gui/kit/DisplayScale.h"
#include "gui/midifx/KovaMidiFX_MainPanel.h"

/** The editor's single child: the menu bar, the sequencer-mode panel, the effect rack window and
    the bottom bar stacked top to bottom, or the compact layout without rack and bottom bar when
    the uistate's "bottompanel" is not 1. It keeps the display scale through which the pitch
    controls name their notes. [message thread] */
class KovaStrata2_MainPanel : public KovaStrata2_GuiBase,
                              public DisplayScaleHost
{
public:
    /** Keeps the uistate tree; hands the rest to the rack window (with the recorder's record) and the
        sequencer-mode panel. */
    KovaStrata2_MainPanel (const SeqModeSources& sources, juce::ValueTree midiFxTree, MidiRecData& recorderData);
    ~KovaStrata2_MainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override { layoutChildren(); }
    void layoutChildren() override;

    /** Timer 0, one-shot: the Hexa pitch knobs re-read their note names. */
    void timerCallback (int timerId) override;

    /** Takes the rack's scale; the pitch names follow 100 ms later, once for a burst of changes. */
    void setDisplayScale (bool shift, int root, const std::array<int, 12>& map) override;
    const DisplayScale& getDisplayScale() const noexcept override { return displayScale; }

    /** The MIDI note the rack's scale makes of note (0..127), -1 when muted. */
    int mapNoteThroughDisplayScale (int note) const noexcept { return displayScale.mapNote (note); }

    /** The pitch class 0..11 a pitch value sounds as through the scale, -1 when muted. */
    int pitchClassThroughDisplayScale (double value) const noexcept { return displayScale.pitchClass (value); }

    /** After "Initialize All Param Values": the pitch names follow 10 ms later. */
    void refreshAfterInit();

    /** After a state restore: the floating unit editors reload their envelopes, the macro buttons
        their modes. */
    void refreshAfterStateRestore();

    /** Before an initialise: the rack keeps its units only while it is locked. */
    void resetRackUnlessLocked();

    KovaQuilt2_SeqModeMainPanel* getSeqModePanel() const noexcept { return seqModePanel.get(); }
    KovaMidiFX_MainPanel& getRackWindow() noexcept { return rackWindow; }
    KovaStrata2_MenuPanel& getMenuBar() noexcept { return menuBar; }
    KovaStrata2_BottomPanel& getBottomBar() noexcept { return bottomBar; }

    juce::Rectangle<int> getMenuBounds() const noexcept { return menuBounds; }
    juce::Rectangle<int> getSeqModeBounds() const noexcept { return seqModeBounds; }
    juce::Rectangle<int> getRackBounds() const noexcept { return rackBounds; }
    juce::Rectangle<int> getBottomBounds() const noexcept { return bottomBounds; }

    /** "bottompanel" as an integer, 1 when absent: 1 is the four-area layout. */
    static int readBottomPanel (const juce::ValueTree& uiState);

private:
    juce::Rectangle<int> menuBounds, seqModeBounds, rackBounds, bottomBounds;
    KovaMidiFX_MainPanel rackWindow;
    juce::ValueTree uiStateTree;
    KovaStrata2_MenuPanel menuBar { uiStateTree };
    KovaStrata2_BottomPanel bottomBar;
    std::unique_ptr<KovaQuilt2_SeqModeMainPanel> seqModePanel;
    DisplayScale displayScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaStrata2_MainPanel)
};
