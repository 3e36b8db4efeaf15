#pragma once

#include "midifx/MidiFxShiftData.h"

/** Settings of the transpose effect: -12..12 semitones with two modulation slots, and the transpose keys.
    Written by the parameter dispatch (host or message thread) and, for baseNote, by the processor's
    MIDI-map settings; read by the transpose engine and the MIDI input routing on the audio thread.
*/
class MidiFxTranspData : public MidiFxShiftData
{
public:
    /** baseNote value meaning "no transpose key range". */
    static constexpr int noBaseNote = 129;

    MidiFxTranspData() : MidiFxShiftData (MidiFxUnitType::Transpose) {}

    void initialise() override;

    std::atomic<bool> midiCtrl { false };

    /** The lowest of the 25 transpose keys; not a parameter. */
    std::atomic<int> baseNote { noBaseNote };
};
