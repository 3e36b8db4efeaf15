#include "gui/editor/CtrlPanel.h"

CtrlPanel::CtrlPanel()
{
    tabs.setLookAndFeel (&tabLook.get());
    tabs.addTab ("Hexa Ctrl", (*themePalette)[89], &hexaStrip, false);
    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    setOpaque (true);
}

CtrlPanel::~CtrlPanel()
{
    // The tab component shows the strip without owning it; let it go before the strip does.
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

void CtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[5 + schemeIndex]);
}

void CtrlPanel::resized()
{
    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);

    tabs.setBounds (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
}
