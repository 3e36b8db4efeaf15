#pragma once

#include "midifx/MidiFxDataModelBase.h"

/** Settings of the octave effect: a shift of -2..2 octaves with two modulation slots.
    Written by the parameter dispatch (host or message thread); read by the octave engine on the audio thread.
*/
class MidiFxOctData : public MidiFxDataModelBase
{
public:
    MidiFxOctData() = default;

    void initialise() override;
    void setParameter (const juce::String& id, float value) override;
    void updateModActiveFlags (int group) override;
    void writeToTree() override;

    std::atomic<float> amount { 0.0f };
    std::atomic<float> modDepth1 { 0.0f };
    std::atomic<float> modDepth2 { 0.0f };
    std::atomic<int> modSource1 { 0 };
    std::atomic<int> modSource2 { 0 };
    std::atomic<bool> modActive { false };
};
