#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiFxVeloData;

/** The velocity effect unit's panel, as far as the curve editor needs it: it takes the sampled
    curve from its editor and hands it to the velocity engine from its own short timer, so that a
    burst of samplings sends only the last table. [message thread] */
class KovaMidiFX_Velo : public juce::Component,
                        private juce::MultiTimer
{
public:
    explicit KovaMidiFX_Velo (MidiFxVeloData& data);
    ~KovaMidiFX_Velo() override;

    /** Keeps a copy of the table and sends it 10 ms later. */
    void setCurveTable (juce::Array<float> table);

    /** Hands the kept table to the engine's data model. */
    void sendCurveToEngine();

    const juce::Array<float>& getCurveTable() const noexcept { return curveTable; }

private:
    void timerCallback (int timerID) override;

    MidiFxVeloData& data;
    juce::Array<float> curveTable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovaMidiFX_Velo)
};
