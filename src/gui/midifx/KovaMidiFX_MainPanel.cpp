#include "gui/midifx/KovaMidiFX_MainPanel.h"

KovaMidiFX_MainPanel::KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree)
    : midiFxTreeRef (std::move (midiFxTree))
{
    juce::ignoreUnused (state);
    setOpaque (true);
}

int KovaMidiFX_MainPanel::getRackLock() const
{
    return midiFxTreeRef.getProperty ("midifx_lock").toString().getIntValue();
}

void KovaMidiFX_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1]);
}
