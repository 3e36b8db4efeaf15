/*
 * Draws a scrolling-free trace of an output value, swept from left to right and then begun again.
 * Each timer tick reads the value, extends the stored path and renders it into an image; paint
 * only copies that image to the screen.
 */
#include "gui/modulation/KovaProbLFO_WaveDispPanel.h"

#include <cmath>

namespace
{
    constexpr int traceTimer = 0, traceIntervalMs = 40;
}

KovaProbLFO_WaveDispPanel::KovaProbLFO_WaveDispPanel (const juce::Value& output)
{
    outputValue.referTo (output);
    setOpaque (true);
    setBufferedToImage (true);
    startTimer (traceTimer, traceIntervalMs);
}

KovaProbLFO_WaveDispPanel::~KovaProbLFO_WaveDispPanel()
{
    stopTimer (traceTimer);
}

void KovaProbLFO_WaveDispPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // The margins scale with the panel: a width of 200 leaves 10 at each side and a plot 180 wide.
    plotArea = getLocalBounds().toFloat().reduced (W * 0.05f, H * 0.11f);
    plotArea.setSize (juce::jmax (0.0f, plotArea.getWidth()), juce::jmax (0.0f, plotArea.getHeight()));
    strokeThickness = juce::jmax (H * 0.023f, 1.0f);
}

void KovaProbLFO_WaveDispPanel::timerCallback (int)
{
    // Rendered here on the message thread: the Value may only be read on it.
    if (! isShowing())
        return;

    appendSample ((float) outputValue.getValue().toString().getDoubleValue());
    repaint();
}

void KovaProbLFO_WaveDispPanel::appendSample (float value)
{
    // A JUCE image needs a positive size, even while the panel has none.
    juce::Image image (juce::Image::RGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
    juce::Graphics g (image);
    g.fillAll (traceBackground);

    auto path = tracePath;

    if (++pointCount > maxPointIndex || restartPending)
    {
        startNewSweep = true;
        restartPending = false;
        pointCount = 0;
        path.clear();
    }

    // Not a number, and an infinite value, draw on the top edge: no path point may be infinite.
    // Far-off values are held a thousand plot heights away, so their pixel stays finite.
    auto v = 1.0f - value;

    if (! std::isfinite (v))
        v = 0.0f;

    v = juce::jlimit (-1000.0f, 1000.0f, v);

    // A full plot width is 64 points, so point 32 lies halfway. Value 1 is the top edge, 0 the
    // bottom, and 0.25 sits three quarters down.
    const auto x = (float) pointCount * (1.0f / 64.0f) * plotArea.getWidth() + plotArea.getX();
    const auto y = v * plotArea.getHeight() + plotArea.getY();

    if (startNewSweep)
    {
        startNewSweep = false;
        path.startNewSubPath (x, y);
    }
    else
    {
        path.lineTo (x, y);
    }

    g.setColour ((*themePalette)[89]);
    // Rounding goes into a temporary path; tracePath keeps the raw points, so corners are not
    // rounded again on each tick.
    g.strokePath (path.createPathWithRoundedCorners (256.0f),
                  juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (traceBackground.darker (0.3f));
    g.drawRect (0, 0, getWidth(), getHeight(), 1);

    traceImage = image;
    tracePath = path;
}

void KovaProbLFO_WaveDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (traceBackground);

    // No image exists until the first tick; after a resize the old one is stretched until the
    // next.
    if (traceImage.isValid())
        g.drawImage (traceImage, getLocalBounds().toFloat());
}
