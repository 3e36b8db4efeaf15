#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxMidiCtrlData.h"

/** The MIDI controller effect (mod wheel, channel pressure, pitch bend).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_MidiCtrlEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_MidiCtrlEngine (MidiFxMidiCtrlData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxMidiCtrlData& model;
};
