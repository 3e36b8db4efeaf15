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
    static constexpr int numSlots = ModulatableValue::numSlots;

    /** The two modulatable values of a voice. */
    enum class Kind
    {
        interval = 0,
        ratio = 1
    };

    MidiFxHarmonizerData();

    void initialise() override;
    void writeToTree() override;

    /** Recomputes one voice's flag of one kind (the per-voice stand-in for updateModActiveFlags). */
    void updateVoiceModActive (int voice, Kind kind);

    /** Interval of each voice in semitones, 0 at start. */
    std::array<ModulatableValue, numVoices> pshift;

    /** Velocity ratio of each voice, 1 at start. */
    std::array<ModulatableValue, numVoices> vel;
};
