/*
 * Stacks the editor's areas, choosing between two layouts by a property of the UI state tree that
 * is read afresh on each layout. It also holds the display scale and relays refreshes to the
 * panels after a scale change, an initialise or a state restore. Pitch name updates all go through
 * timer 0, so requests close together end in a single refresh.
 */
#include "gui/editor/KovaStrata2_MainPanel.h"

#include "gui/midifx/KovaMidiFX_RackContentPanel.h"
#include "gui/modulation/ModFloatingWndw.h"

namespace
{
    /** min (trunc (total * fraction), total), the product in single precision. */
    int share (int total, float fraction) noexcept
    {
        return juce::jmin ((int) ((float) total * fraction), total);
    }
}

// uiStateTree has to stay declared before menuBar, whose member initialiser uses it. The
// sequencer-mode panel is added last and so lies in front of its siblings.
KovaStrata2_MainPanel::KovaStrata2_MainPanel (const SeqModeSources& sources, juce::ValueTree midiFxTree,
                                              MidiRecData& recorderData)
    : rackWindow (sources.state, std::move (midiFxTree), recorderData),
      uiStateTree (sources.uiState)
{
    addAndMakeVisible (menuBar);
    addAndMakeVisible (rackWindow);
    addAndMakeVisible (bottomBar);
    bottomBar.refreshColours();
    seqModePanel = std::make_unique<KovaQuilt2_SeqModeMainPanel> (sources);
    addAndMakeVisible (*seqModePanel);
}

KovaStrata2_MainPanel::~KovaStrata2_MainPanel()
{
    // The timer callback uses seqModePanel, so the timer stops before the panel goes.
    stopTimer (0);
    seqModePanel.reset();
}

int KovaStrata2_MainPanel::readBottomPanel (const juce::ValueTree& uiState)
{
    return uiState.hasProperty ("bottompanel") ? uiState.getProperty ("bottompanel").toString().getIntValue() : 1;
}

void KovaStrata2_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1]);
}

void KovaStrata2_MainPanel::layoutChildren()
{
    const auto W = getWidth(), H = getHeight();
    const auto fourAreas = readBottomPanel (uiStateTree) == 1;
    rackWindow.setVisible (fourAreas);

    if (fourAreas)
    {
        // Each share is taken from what the areas above left. With H = 820 the heights are 30,
        // 526, 237 and 26, with tops at 0, 30, 556 and 793; the last pixel row stays background.
        const auto h1 = share (H, 0.0375f);
        auto rest = H - h1;
        const auto h2 = share (rest, 0.667f);
        rest -= h2;
        const auto h3 = share (rest, 0.9f);

        menuBounds = { 0, 0, W, h1 };
        seqModeBounds = { 0, h1, W, h2 };
        rackBounds = { 0, h1 + h2, W, h3 };
        bottomBounds = { 0, h1 + h2 + h3, W, juce::jmax (rest - h3 - 1, 0) };
    }
    else
    {
        // The bottom bar keeps its last bounds, below the shortened window.
        const auto h1 = share (H, 0.052875f);
        menuBounds = { 0, 0, W, h1 };
        seqModeBounds = { 0, h1, W, share (H - h1, 0.983f) };
    }

    if (! menuBounds.isEmpty())
        menuBounds = menuBounds.withTrimmedTop (1);

    menuBar.setBounds (menuBounds);

    if (fourAreas)
    {
        rackWindow.setBounds (rackBounds);
        bottomBar.setBounds (bottomBounds);
    }

    if (seqModePanel != nullptr)
        seqModePanel->setBounds (seqModeBounds);
}

void KovaStrata2_MainPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    // Stopping here is what makes the timer one-shot; setDisplayScale and refreshAfterInit start
    // it again.
    stopTimer (0);

    if (seqModePanel != nullptr)
        seqModePanel->updatePitchNames();
}

void KovaStrata2_MainPanel::setDisplayScale (bool shift, int root, const std::array<int, 12>& map)
{
    displayScale.shift = shift;
    // Out-of-range input is clamped, not wrapped: a root of 14 is stored as 11, not 2, and a map
    // entry of 15 as 12.
    displayScale.root = juce::jlimit (0, 11, root);

    for (size_t i = 0; i < map.size(); ++i)
        displayScale.map[i] = juce::jlimit (-1, 12, map[i]);

    // Starting a running timer begins its interval anew, so the names are refreshed 100 ms after
    // the last change of a burst.
    startTimer (0, 100);
}

void KovaStrata2_MainPanel::refreshAfterInit()
{
    if (seqModePanel != nullptr)
        seqModePanel->getFloatingEditor().resetEnvelopes();

    // Uses the same timer as setDisplayScale, so this shorter delay replaces one still pending.
    startTimer (0, 10);
}

void KovaStrata2_MainPanel::refreshAfterStateRestore()
{
    if (seqModePanel != nullptr)
    {
        // This is the floating editor's own timer 0, not this panel's, so its work follows later
        // while the macro button modes load at once.
        seqModePanel->getFloatingEditor().startTimer (0, 30);
        seqModePanel->getModulationStrip().getMacroButtonPanel().loadButtonModes();
    }

    if (auto* rack = rackWindow.getRackContent())
        rack->refreshFromState();
}

void KovaStrata2_MainPanel::resetRackUnlessLocked()
{
    if (auto* rack = rackWindow.getRackContent(); rack != nullptr && rackWindow.getRackLock() == 0)
        rack->resetRack();
}
