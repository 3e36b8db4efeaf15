#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/kit/KovaStrata2_GuiBase.h"

#include <deque>

class SahParams;

/** The sample-and-hold unit's output as a running trace: every 40 ms (also while hidden) the two
    samples the engine published are appended, and after 130 points the trace starts again at the
    left edge. Rendered on the message thread. [message thread] */
class KovaSah_WaveDispPanel : public KovaStrata2_GuiBase
{
public:
    static constexpr unsigned int maxStep = 129;

    explicit KovaSah_WaveDispPanel (SahParams* record);
    ~KovaSah_WaveDispPanel() override;

    /** Queues one sample for the next render. */
    void pushSample (float v) { pending.push_back (v); }
    /** Appends the queued samples to the trace. */
    void renderTrace();

    const juce::Path& getTrace() const noexcept { return trace; }
    unsigned int getStep() const noexcept { return step; }
    juce::Rectangle<float> getTraceArea() const noexcept { return traceArea; }

    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SahParams* const params;
    bool startFlag = true, resetFlag = false;
    juce::Rectangle<int> repaintArea;
    float x0 = 0.0f, y0 = 0.0f;
    unsigned int step = 0;
    juce::Path trace;
    juce::Rectangle<float> traceArea;
    std::deque<float> pending;
    juce::PathStrokeType stroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaSah_WaveDispPanel)
};
