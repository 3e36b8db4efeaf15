#include "gui/midifx/KovaMidiFX_MainPanel.h"

namespace
{
    constexpr float frameCorner = 4.0f;
    constexpr float frameOutline = 1.5f;
    constexpr int panelInset = 5; // between the recorder's frame and its panel

    int trunc (float x) noexcept { return (int) x; }
}

KovaMidiFX_MainPanel::KovaMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree midiFxTree,
                                            MidiRecData& recorderData)
    : recorderPanel (recorderData),
      midiFxTreeRef (std::move (midiFxTree))
{
    addAndMakeVisible (recorderPanel);
    recorderPanel.attachParameters (state);
    setOpaque (true);
}

int KovaMidiFX_MainPanel::getRackLock() const
{
    return midiFxTreeRef.getProperty ("midifx_lock").toString().getIntValue();
}

void KovaMidiFX_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll ((*themePalette)[1]);
    g.setColour ((*themePalette)[5]);
    g.fillPath (recorderFramePath);

    juce::Path outline;
    juce::PathStrokeType (frameOutline, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, recorderFramePath);
    g.setColour (juce::Colours::black);
    g.fillPath (outline);
}

void KovaMidiFX_MainPanel::resized()
{
    // The rack's viewport and its tab take the left three quarters; the recorder's frame follows
    // the tab, with a gap of 0.6 % of the width, and reaches to 4 pixels short of the side margin.
    const auto W = getWidth(), H = getHeight();
    const auto k = juce::jmax (0, trunc ((float) W * 0.009f));
    const auto m = juce::jlimit (1, 10, trunc ((float) W * 0.0041f));
    const auto inner = juce::jmax (0, W - 2 * k);
    const auto w = inner - trunc ((float) inner * 0.25f);
    const auto h = juce::jmax (0, H - 2 * m);
    const auto tabWidth = (float) (w + 8) * 0.025f;

    const auto left = (float) (k + w + 4) + tabWidth + (float) juce::jmax (1, trunc ((float) W * 0.006f)) + 1.0f;
    recorderFrame = { left, (float) m, juce::jmax (0.0f, (float) (W - k + 4) - left), (float) h };

    recorderFramePath.clear();
    recorderFramePath.addRoundedRectangle (recorderFrame, frameCorner);

    recorderPanel.setBounds (juce::roundToInt (left + (float) panelInset), m + panelInset,
                             juce::jmax (0, juce::roundToInt (recorderFrame.getWidth() - 2.0f * panelInset)),
                             juce::jmax (0, h - 2 * panelInset));
}
