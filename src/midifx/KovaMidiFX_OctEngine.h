#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxOctData.h"

/** The octave effect: moves the block's notes by -2..2 octaves, set by the amount and two
    modulation slots. Audio thread; reads its model's atomics without locking, keeps no state.
*/
class KovaMidiFX_OctEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_OctEngine (MidiFxOctData& data) noexcept : model (data) {}

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    static constexpr int maxOctaves = 2;

private:
    MidiFxOctData& model;
};
