#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxVeloData.h"

/** The velocity effect (random spread and drawn velocity curve).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_VeloEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_VeloEngine (MidiFxVeloData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxVeloData& model;
};
