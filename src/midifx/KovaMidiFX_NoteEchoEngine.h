#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxNoteEchoData.h"

/** The note echo effect (repeats notes as echo notes with their own note-offs).
    Its processing is not built yet: it is constructed, prepared and reset with the rack, and its
    note slots leave every note and the MIDI output unchanged. Audio thread, like every effect.
*/
class KovaMidiFX_NoteEchoEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_NoteEchoEngine (MidiFxNoteEchoData& data) noexcept : model (data) {}

private:
    [[maybe_unused]] MidiFxNoteEchoData& model;
};
