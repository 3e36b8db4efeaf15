#pragma once

#include "midifx/MidiFxDataModelBase.h"

/** Settings of the transpose effect: -12..12 semitones with two modulation slots, and the transpose keys.
    Written by the parameter dispatch (host or message thread) and, for baseNote, by the processor's
    MIDI-map settings; read by the transpose engine and the MIDI input routing on the audio thread.
*/
class MidiFxTranspData : public MidiFxDataModelBase
{
public:
    /** baseNote value meaning "no transpose key range". */
    static constexpr int noBaseNote = 129;

    MidiFxTranspData() = default;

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
    std::atomic<bool> midiCtrl { false };

    /** The lowest of the 25 transpose keys; not a parameter. */
    std::atomic<int> baseNote { noBaseNote };
};
