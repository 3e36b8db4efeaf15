/*
 * Checks the main panel of the sequencer mode: its layout, the names and colours of its tabs, and
 * the lower page that the selector shows. The page index is kept in the processor's UI state tree
 * under "modsnapwndw", so it outlives a panel, and the tests rebuild the panel to see it read
 * back. The panels here are built straight from the processor without an editor around them, which
 * is also why the floating window has nowhere to appear.
 */
#include "../kit/KitFixture.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"

namespace
{
    using Bounds = juce::Rectangle<int>;

    struct SeqModeFixture : public KitFixture
    {
        // Each call builds a new panel on the same processor, so whatever an earlier panel stored
        // is there for the next one.
        std::unique_ptr<KovaQuilt2_SeqModeMainPanel> makePanel()
        {
            return std::make_unique<KovaQuilt2_SeqModeMainPanel> (Kovastrata2_freeAudioProcessorEditor::panelSourcesFor (processor));
        }

        // The returned tree is a handle to shared data, so properties set on it change the
        // processor's state.
        juce::ValueTree uiState() { return processor.getUiStateTree(); }
    };
}

TEST_F (SeqModeFixture, LaysOutTheWorkedExample)
{
    auto panel = makePanel();
    panel->setSize (1140, 417);

    EXPECT_EQ (panel->getCtrlPanel().getBounds(), Bounds (9, 9, 173, 328));
    EXPECT_EQ (panel->getClockSetPanel().getBounds(), Bounds (9, 354, 173, 54));
    EXPECT_EQ (panel->getSequencerTabs().getBounds(), Bounds (198, 9, 932, 328));
    EXPECT_EQ (panel->getModeButtons().getBounds(), Bounds (195, 349, 164, 62));
    EXPECT_EQ (panel->getSelector().getBounds(), Bounds (366, 354, 55, 54));
    EXPECT_EQ (panel->getLowerTabs().getBounds(), Bounds (436, 354, 694, 53));
    // The floating window is centred in the panel: 309 + 522 / 2 is 570, half of 1140, and 70 +
    // 276 / 2 is 208, half of 417 rounded down.
    EXPECT_EQ (panel->getFloatingBounds(), Bounds (309, 70, 522, 276));

    // The pages fill their tab components: no tab bar, no outline.
    EXPECT_EQ (panel->getSequencerTabs().getTabBarDepth(), 0);
    EXPECT_EQ (panel->getLowerTabs().getTabBarDepth(), 0);
    // The page has the full 932 by 328 of its tab component and starts at its origin, so nothing
    // is lost to a bar or an outline.
    EXPECT_EQ (panel->getHexaPanel().getBounds(), Bounds (0, 0, 932, 328));
    EXPECT_EQ (panel->getSequencerTabs().getTabbedButtonBar().getHeight(), 0);
    EXPECT_EQ (panel->getLowerTabs().getTabbedButtonBar().getHeight(), 0);

    // At this size the margins are larger than the panel, so widths found by subtraction would
    // fall below zero if they were not limited.
    panel->setSize (1, 1); // no negative sizes
    for (auto* c : panel->getChildren())
        EXPECT_GE (c->getWidth(), 0);
}

TEST_F (SeqModeFixture, HoldsItsTabsWithTheirNames)
{
    auto panel = makePanel();
    EXPECT_EQ (panel->getSequencerTabs().getTabNames(), juce::StringArray ("Hexa"));
    EXPECT_EQ (panel->getLowerTabs().getTabNames(), juce::StringArray ("Mod", "Snap", "Trig Mode", "Midi Map"));
    EXPECT_EQ (panel->getCtrlPanel().getTabs().getTabNames(), juce::StringArray ("Hexa Ctrl"));
    EXPECT_EQ (panel->getCtrlPanel().getTabs().getTabContentComponent (0), &panel->getCtrlPanel().getHexaStrip());

    // Scheme 1 ("colorMode" is always 1): background word 2, sequencer page word 10, lower pages word 6.
    SpinLockedShared<ThemePalette> palette;
    EXPECT_EQ (panel->getBackgroundColour(), (*palette)[2]);
    EXPECT_EQ (panel->getSequencerTabs().getTabBackgroundColour (0), (*palette)[10]);
    EXPECT_EQ (panel->getLowerTabs().getTabBackgroundColour (3), (*palette)[6]);
    EXPECT_EQ (panel->getCtrlPanel().getTabs().getTabBackgroundColour (0), (*palette)[89]);
}

TEST_F (SeqModeFixture, TheSelectorShowsAndStoresTheLowerPage)
{
    auto panel = makePanel();
    EXPECT_EQ (panel->getLowerTabs().getCurrentTabIndex(), 0);
    EXPECT_TRUE (panel->getSelector().getButton (0).getToggleState());

    panel->getSelector().getButton (2).triggerClick();
    // The click is posted as a message, so the page changes and is stored only after this call.
    dispatchPendingMessages();
    EXPECT_EQ (panel->getLowerTabs().getCurrentTabIndex(), 2);
    EXPECT_EQ ((int) uiState()["modsnapwndw"], 2);

    // The lit button again: the same page, stored again.
    uiState().removeProperty ("modsnapwndw", nullptr);
    // The property was removed first, so finding 2 again proves that this click wrote it and that
    // it is not left over from the earlier one.
    panel->getSelector().getButton (2).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ ((int) uiState()["modsnapwndw"], 2);

    // The next panel opens on the stored page; values outside 0..3 are clamped.
    panel = makePanel();
    EXPECT_EQ (panel->getLowerTabs().getCurrentTabIndex(), 2);
    EXPECT_TRUE (panel->getSelector().getButton (2).getToggleState());

    uiState().setProperty ("modsnapwndw", 9, nullptr);
    panel = makePanel();
    EXPECT_EQ (panel->getLowerTabs().getCurrentTabIndex(), 3);
    // The clamped page is written back, so the 9 does not stay in the state.
    EXPECT_EQ ((int) uiState()["modsnapwndw"], 3);

    // The same limits hold for a direct call: -4 shows page 0 and stores 0.
    panel->selectLowerTab (-4);
    EXPECT_EQ (panel->getLowerTabs().getCurrentTabIndex(), 0);
    EXPECT_EQ ((int) uiState()["modsnapwndw"], 0);
}

TEST_F (SeqModeFixture, TheModeButtonsNeverChangeTheSequencerShown)
{
    auto panel = makePanel();
    panel->setSize (1140, 417);
    // Needed for the hit tests below, because getComponentAt finds nothing in a component that is
    // not visible.
    panel->setVisible (true);
    auto& modes = panel->getModeButtons();

    for (int i = 0; i < ModeButton2::numButtons; ++i)
    {
        // Button bounds are relative to the strip, so they are converted to the panel's
        // coordinates before the hit test.
        const auto at = panel->getLocalArea (&modes, modes.getButton (i).getBounds()).getCentre();
        // The hit must be the strip and not the button on it, which means that a click cannot
        // reach the button.
        EXPECT_EQ (panel->getComponentAt (at), &modes) << i;
    }

    EXPECT_TRUE (modes.getButton (4).getToggleState());
    EXPECT_EQ (panel->getSequencerTabs().getCurrentContentComponent(), &panel->getHexaPanel());
}

TEST_F (SeqModeFixture, OutsideAnEditorTheFloatingWindowStaysHidden)
{
    auto panel = makePanel();
    panel->showFloatingModWindow (0);
    // Showing the window needs an editor to put it in. Without one the call must return quietly
    // and leave the window without a parent.
    EXPECT_EQ (panel->getFloatingWindow().getParentComponent(), nullptr);
    EXPECT_EQ (panel->getFloatingWindow().getComponentID(), "floatmodwndw");
    EXPECT_EQ (panel->getFloatingWindow().getName(), "Test");
}
