#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxCcData.h"

/** The MIDI CC effect (eight assignable control changes).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_CCEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_CCEngine (MidiFxCcData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxCcData& model;
};
