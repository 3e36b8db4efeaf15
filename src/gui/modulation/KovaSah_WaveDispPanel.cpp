/*
 * Draws a sampled signal as one growing line. Each timer tick moves two published values into a
 * queue, renderTrace turns the queue into path points, and paint strokes the resulting path.
 * Layout sets the scale and raises a flag that restarts the line at the next sample, because
 * points already in the path keep the old scale. With a null record the timer still runs but
 * queues nothing.
 */
#include "gui/modulation/KovaSah_WaveDispPanel.h"

#include "modulation/SahParams.h"

#include <cmath>

namespace
{
    constexpr int sampleTraceTimer = 0, sampleTraceIntervalMs = 40;
}

KovaSah_WaveDispPanel::KovaSah_WaveDispPanel (SahParams* record)
    : params (record)
{
    setOpaque (true);
    startTimer (sampleTraceTimer, sampleTraceIntervalMs);
}

KovaSah_WaveDispPanel::~KovaSah_WaveDispPanel()
{
    stopTimer (sampleTraceTimer);
}

void KovaSah_WaveDispPanel::resized()
{
    const auto w = (double) getWidth(), h = (double) getHeight();
    const auto mx = w * 0.03, my = h * 0.041;
    traceArea = { (float) mx, (float) my, (float) juce::jmax (0.0, w - 2.0 * mx), (float) juce::jmax (0.0, h - 2.0 * my) };
    x0 = (float) mx;
    y0 = (float) my;
    stroke.setStrokeThickness ((float) juce::jmax (1.0, h * 0.019));
    // The inset leaves the one-pixel border out of the repaint on each tick.
    repaintArea = { 2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4) };
    resetFlag = true;
}

void KovaSah_WaveDispPanel::timerCallback (int timerId)
{
    if (timerId != sampleTraceTimer)
        return;

    if (params != nullptr)
    {
        pushSample (params->displayValues[0].load());
        pushSample (params->displayValues[1].load());
    }

    // On the message thread: the trace is a few points per tick.
    renderTrace();
    repaint (repaintArea);
}

void KovaSah_WaveDispPanel::renderTrace()
{
    std::deque<float> samples;
    samples.swap (pending);

    for (const auto v : samples)
    {
        // Steps 0 to 129 give 130 points: step 128 lands on the right edge and step 129 lies 1/128
        // of the width beyond it.
        if (++step > maxStep || resetFlag)
        {
            step = 0;
            startFlag = true;
            resetFlag = false;
            trace.clear();
        }

        // A sample that is not finite draws on the top edge, as not-a-number does; far-off
        // values are held a thousand heights away, so that no point is infinite.
        const auto down = 1.0f - v;
        // A value of 1 gives level 0, the top edge; 0.25 gives 0.75, three quarters of the way
        // down.
        const auto level = std::isfinite (down) ? juce::jlimit (-1000.0f, 1000.0f, down) : 0.0f;
        const auto x = x0 + ((float) step / 128.0f) * traceArea.getWidth();
        const auto y = y0 + level * traceArea.getHeight();

        if (startFlag)
        {
            startFlag = false;
            trace.startNewSubPath (x, y);
        }
        else
        {
            trace.lineTo (x, y);
        }
    }

    trace = trace.createPathWithRoundedCorners (16.0f);
}

void KovaSah_WaveDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (getBaseColour());
    g.setColour ((*themePalette)[89]);
    g.strokePath (trace, stroke);
    g.setColour (getBaseColour().darker (0.3f));
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}
