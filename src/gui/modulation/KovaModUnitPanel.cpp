/*
 * Keeps a unit's tab selection and its stored type in step and shows the matching editor. A
 * parameter change moves the hidden slider, which selects a tab; the tab change climbs from the
 * tab component to showTab(), which writes the index back to the slider and switches editors. The
 * loop ends there, as setting a value or tab that is already current notifies nobody. Type value,
 * tab position and getTypeEditor() index are the same number, so their orders must agree.
 */
#include "gui/modulation/KovaModUnitPanel.h"

#include "gui/modulation/ModPanelSupport.h"

void ModTabComp::currentTabChanged (int, const juce::String&)
{
    if (auto* unitPanel = findParentComponentOfClass<KovaModUnitPanel>())
        unitPanel->showTab();
}

//==============================================================================
KovaModUnitPanel::KovaModUnitPanel (int unit, LfoParams* lfo, ProbLfoParams* probLfo, StepLfoParams* stepLfo,
                                    MpeEnvParams* mpeEnv, SahParams* sah)
    : lfoPanel (lfo),
      probLfoPanel (probLfo),
      stepLfoPanel (stepLfo),
      mpePanel (mpeEnv),
      sahPanel (sah)
{
    unitIndex = unit;
    const auto& palette = *themePalette;

    addAndMakeVisible (typeSelector);
    typeSelector.setBaseColour (palette[94]);
    addAndMakeVisible (unitSelector);

    for (int k = 0; k < numTypes; ++k)
        getTypeEditor (k).setVisible (false);

    const char* const tabNames[] = { "LFO", "PLFO", "SLFO", "MPE", "S&H" };

    // Filled while the tabs still have no parent: adding the first tab selects it, and
    // currentTabChanged() then finds no panel to call. The false leaves ownership with this panel,
    // whose members the editors are.
    for (int k = 0; k < numTypes; ++k)
        tabs.addTab (tabNames[k], palette[89], &getTypeEditor (k), false);

    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    tabs.setLookAndFeel (&tabLook);
    tabLook.setColour (juce::TabbedButtonBar::tabOutlineColourId, palette[89]);

    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, unitColour());
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, unitColour());

    for (int k = 0; k < bar.getNumTabs(); ++k)
        if (auto* button = bar.getTabButton (k))
            button->setColour (juce::TextButton::buttonColourId, modpanel::scaled (palette[94], 0.6369427f));

    setOpaque (true);
}

KovaModUnitPanel::~KovaModUnitPanel()
{
    // Goes before clearTabs(), which changes the current tab to none and so runs showTab(); a live
    // attachment would carry that slider write into the parameter.
    typeAttachment.reset();
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

juce::Component& KovaModUnitPanel::getTypeEditor (int k)
{
    switch (k)
    {
        case 1:  return probLfoPanel;
        case 2:  return stepLfoPanel;
        case 3:  return mpePanel;
        case 4:  return sahPanel;
        default: return lfoPanel;
    }
}

void KovaModUnitPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    const auto id = "mod_unit" + juce::String (unitIndex + 1) + "_type";
    auto next = modpanel::attachIfPresent<modpanel::SliderAttachment> (state, id, typeSlider);
    typeAttachment = std::move (next);
    typeSlider.onValueChange = [this] { selectTabFromSlider(); };

    lfoPanel.attach (state, unitIndex);
    probLfoPanel.attach (state, unitIndex);
    stepLfoPanel.attach (state, unitIndex);
    mpePanel.attach (state, unitIndex);
    sahPanel.attach (state, unitIndex);

    // On a first attach the slider took its stored value before the callback was set, so the tab
    // has to be selected here.
    selectTabFromSlider();
}

void KovaModUnitPanel::selectTabFromSlider()
{
    // An index outside the tabs selects none.
    tabs.setCurrentTabIndex ((int) typeSlider.getValue());
}

void KovaModUnitPanel::showTab()
{
    const auto t = tabs.getCurrentTabIndex();
    typeSlider.setValue (t, juce::sendNotificationSync);

    for (int k = 0; k < numTypes; ++k)
    {
        getTypeEditor (k).setVisible (k == t);
        getTypeEditor (k).setEnabled (k == t);
    }

    if (t == 0)
        lfoPanel.startTimer (1, 60);
    else
        lfoPanel.stopTimer (1);
}

void KovaModUnitPanel::visibilityChanged()
{
    // A child's own visible flag does not follow its parent's, so a hidden panel clears all five
    // and a shown one restores just the current editor.
    for (int k = 0; k < numTypes; ++k)
        getTypeEditor (k).setVisible (false);

    if (isVisible())
        if (auto* current = tabs.getCurrentContentComponent())
            current->setVisible (true);
}

void KovaModUnitPanel::layoutChildren()
{
    const auto depth = (int) ((float) getHeight() * 0.105f);

    if (tabs.getTabBarDepth() != depth)
        tabs.setTabBarDepth (depth);
}

void KovaModUnitPanel::resized()
{
    layoutChildren();
    tabs.setBounds (1, 1, juce::jmax (getWidth() - 2, 0), juce::jmax (getHeight() - 2, 0));
}

void KovaModUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (unitColour());
}
