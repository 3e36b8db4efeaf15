#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxTranspData.h"

/** The transpose effect: moves the block's notes by -12..12 semitones, set by the amount, two
    modulation slots and the 25 transpose keys of the MIDI note map.
    Audio thread; reads its model's atomics without locking and keeps no state of its own.
*/
class KovaMidiFX_TranspEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_TranspEngine (MidiFxTranspData& data) noexcept : model (data) {}

    /** A transpose key (type 0, note in baseNote..baseNote + 24) sets the amount to
        note - baseNote - 12 for the notes that start at or after its sample offset; notes before
        it keep the amount (or an earlier key of the block). */
    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    static constexpr int maxShift = 12;

private:
    /** The amount at sampleOffset after the block's transpose keys. */
    static float keyedAmount (float amount, MidiMapEventView mapEvents, int baseNote, int sampleOffset) noexcept;

    MidiFxTranspData& model;
};
