/*
 * Shows the editor of the selected modulation unit inside a coloured frame. The tab bar has no
 * depth, so the unit changes through selectUnit, which sets the tab, the editors' visibility and
 * the frame colour from one index. Attaching, reloading and resetting run over whatever editors
 * exist.
 */
#include "gui/modulation/ModFloatingWndw.h"

#include "gui/modulation/ModPanelSupport.h"
#include "modulation/MpeEnvParams.h"

ModFloatingWndw::ModFloatingWndw (LfoParams* lfo, ProbLfoParams* probLfo, StepLfoParams* stepLfo, MpeEnvParams* mpeEnv,
                                  SahParams* sah)
{
    auto* editor = unitEditors.add (new KovaModUnitPanel (0, lfo, probLfo, stepLfo, mpeEnv, sah));
    // The false leaves the editor with unitEditors; a tab set that owned it as well would delete
    // it a second time.
    tabs.addTab ("1", (*themePalette)[5 + schemeIndex], editor, false);
    editor->setVisible (false);
    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    setOpaque (true);
}

ModFloatingWndw::~ModFloatingWndw()
{
    stopTimer (0);
    // The editors go before the tab set that shows them.
    tabs.clearTabs();
    unitEditors.clear();
}

void ModFloatingWndw::attachAll (juce::AudioProcessorValueTreeState& state)
{
    for (auto* editor : unitEditors)
        editor->attach (state);
}

void ModFloatingWndw::selectUnit (int unit)
{
    // Unit 5 is limited to 3. A unit without an editor matches no index in the loop below, which
    // then hides every editor and leaves the frame.
    selectedUnit = juce::jlimit (0, 3, unit);
    tabs.setCurrentTabIndex (selectedUnit);

    for (int i = 0; i < unitEditors.size(); ++i)
    {
        auto* editor = unitEditors[i];
        editor->setVisible (i == selectedUnit);
        editor->getLfoPanel().startTimer (0, 10);
    }

    reloadEnvelopes();
    repaint();
}

void ModFloatingWndw::reloadEnvelopes()
{
    for (auto* editor : unitEditors)
        editor->getMpePanel().getEnvPointsField().reloadFromRecord();
}

void ModFloatingWndw::resetEnvelopes()
{
    for (auto* editor : unitEditors)
        editor->getMpePanel().getEnvPointsField().resetToInitEnvelope();
}

void ModFloatingWndw::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    // A JUCE timer repeats until it is stopped; stopping it here makes it one-shot.
    stopTimer (0);
    reloadEnvelopes();
}

void ModFloatingWndw::resized()
{
    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);

    tabs.setBounds (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));
}

void ModFloatingWndw::paint (juce::Graphics& g)
{
    const auto unitColour = (*themePalette)[94 + selectedUnit];
    g.fillAll (unitColour);

    juce::Path outline;
    outline.addRectangle (getLocalBounds().toFloat());
    g.setColour (modpanel::scaled (unitColour, 0.5555556f));
    // The 4-pixel stroke is centred on the edge, so its inner 2 pixels show, just the inset
    // resized leaves around the tabs.
    g.strokePath (outline, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
