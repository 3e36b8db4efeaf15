/*
 * Lays out four track strips beside a rhythm display and hands the parameter state, the knob
 * enabling and the colour scheme down to them. The display gets its parameter source and engine
 * position at construction, while the strips stay unbound until attachParameters runs.
 */
#include "gui/sequencers/euclid/KovaQuilt2_EuclidPanel.h"

KovaQuilt2_EuclidPanel::KovaQuilt2_EuclidPanel (EuclidParams* source, juce::Value& enginePosition)
    : display (source, enginePosition)
{
    addAndMakeVisible (display);
    display.setInterceptsMouseClicks (false, false);

    for (auto& strip : tracks)
        addAndMakeVisible (strip);

    setOpaque (true);
}

void KovaQuilt2_EuclidPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& strip : tracks)
        strip.attachParameters (state);
}

void KovaQuilt2_EuclidPanel::setGlobalStepKnobsEnabled (int kind, int value)
{
    for (auto& strip : tracks)
        strip.setGlobalStepKnobEnabled (kind, value);
}

void KovaQuilt2_EuclidPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());
}

void KovaQuilt2_EuclidPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    // The display claims a near-square on the right first, and the strips share what is left. At
    // 1000 by 400, side is 404, so the display starts at x 597 and is 402 wide. The strips get 596
    // less a gap of 5, 591, at 100 high each.
    const auto side = juce::jmin (W, (int) ((float) H * 1.01f));
    display.setBounds (W - side + 1, 1, juce::jmax (side - 2, 0), juce::jmax (H - 2, 0));

    const auto rest = W - side;
    const auto stripW = juce::jmax (rest - juce::jmax ((int) ((float) rest * 0.01f), 1), 0);
    const auto stripH = (int) ((float) H * 0.25f);
    auto y = 0;

    for (auto& strip : tracks)
    {
        const auto h = juce::jmax (0, juce::jmin (stripH, H - y));
        strip.setBounds (0, y, stripW, h);
        y += h;
    }
}

void KovaQuilt2_EuclidPanel::applyColourScheme()
{
    backgroundColour = themePalette->scheme (9, schemeIndex).getARGB();
    display.schemeIndex = schemeIndex;
    display.applyColourScheme();

    for (auto& strip : tracks)
    {
        strip.schemeIndex = schemeIndex;
        strip.applyColourScheme();
    }

    repaint();
}
