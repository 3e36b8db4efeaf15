#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

/** The probability LFO's recent output as a line sweeping left to right: a point every 40 ms
    while the panel shows, 66 points a sweep, then the line starts again at the left. The trace
    is rendered on the message thread into an image that paint draws. [message thread] */
class KovaProbLFO_WaveDispPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr unsigned int maxPointIndex = 65;

    explicit KovaProbLFO_WaveDispPanel (const juce::Value& output);
    ~KovaProbLFO_WaveDispPanel() override;

    /** Adds the next point of the sweep and renders the trace. */
    void appendSample (float value);

    juce::Colour traceBackground { juce::Colours::white };

    const juce::Path& getTracePath() const noexcept { return tracePath; }
    unsigned int getPointCount() const noexcept { return pointCount; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Value outputValue;
    bool startNewSweep = true, restartPending = true;
    juce::Rectangle<float> plotArea;
    unsigned int pointCount = 0;
    juce::Path tracePath;
    juce::Image traceImage;
    float strokeThickness = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaProbLFO_WaveDispPanel)
};
