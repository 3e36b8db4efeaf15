#include "gui/modulation/ModFloatingWndw.h"

ModFloatingWndw::ModFloatingWndw (LfoParams*, ProbLfoParams*, StepLfoParams*, MpeEnvParams*, SahParams*)
{
    setOpaque (true);
}

ModFloatingWndw::~ModFloatingWndw()
{
    stopTimer (0);
}

void ModFloatingWndw::selectUnit (int unit)
{
    selectedUnit = juce::jlimit (0, 3, unit);
    repaint();
}

void ModFloatingWndw::timerCallback (int timerId)
{
    // No unit editor holds an envelope yet, so there is nothing to reload.
    if (timerId == 0)
        stopTimer (0);
}

void ModFloatingWndw::paint (juce::Graphics& g)
{
    const auto unitColour = (*themePalette)[94 + selectedUnit];
    g.fillAll (unitColour);

    const auto frame = getLocalBounds().toFloat();
    juce::Path outline;
    outline.addRectangle (frame);
    g.setColour (unitColour.darker (0.8f)); // the unit colour x 0.5555556
    g.strokePath (outline, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
