#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxNoteChanceData.h"

/** The note chance effect (lets notes of a target range pass by chance).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_TrigChanceEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_TrigChanceEngine (MidiFxNoteChanceData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxNoteChanceData& model;
};
