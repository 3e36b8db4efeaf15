#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxHarmonizerData.h"

/** The harmonizer effect (up to six voices added to each note).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_HarmonizerEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_HarmonizerEngine (MidiFxHarmonizerData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxHarmonizerData& model;
};
