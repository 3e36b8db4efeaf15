#pragma once

#include <array>

#include "midifx/MidiFxDataModelBase.h"

/** Settings of the harmonizer: six voices, each an interval (-36..36 semitones) and a velocity ratio
    (0..2), both with two modulation slots. Every field is an atomic.
    Written by the parameter dispatch (host or message thread); read by the harmonizer engine on the audio thread.
*/
class MidiFxHarmonizerData : public MidiFxDataModelBase
{
public:
    static constexpr int numVoices = 6;
    static constexpr int numSlots = 2;

    /** The two modulatable values of a voice. */
    enum class Kind
    {
        interval = 0,
        ratio = 1
    };

    MidiFxHarmonizerData();

    void initialise() override;
    void setParameter (const juce::String& id, float value) override;
    void writeToTree() override;

    /** Recomputes one voice's flag of one kind (the per-voice stand-in for updateModActiveFlags). */
    void updateVoiceModActive (int voice, Kind kind);

    template <typename T>
    using PerVoice = std::array<std::atomic<T>, numVoices>;

    template <typename T>
    using PerVoiceSlot = std::array<std::array<std::atomic<T>, numSlots>, numVoices>;

    PerVoice<float> pshift;
    PerVoiceSlot<float> pshiftDepth;
    PerVoiceSlot<int> pshiftSource;
    PerVoice<bool> pshiftModActive;
    PerVoice<float> vel;
    PerVoiceSlot<float> velDepth;
    PerVoiceSlot<int> velSource;
    PerVoice<bool> velModActive;
};
