#pragma once

#include "engine/sequencers/AcidParams.h"
#include "engine/sequencers/KovaFurtherSeqEngine.h"
#include "engine/sequencers/PlayWindowOrder.h"

/** The Acid sequencer: sixteen steps of pitch, octave, accent, slide, on flag and probability,
    played over a window of the sixteen in one of six directions. Every step call appends exactly
    one event, a note or a rest, and every fired step posts the step it chose (or -1).

    Constructed on the message thread; prepare, reset, setModulationBlock and step run on the audio
    thread and neither allocate nor lock. Reads its AcidParams, never writes them.
*/
class KovaQuilt2_AcidEngine : public KovaFurtherSeqEngine
{
public:
    explicit KovaQuilt2_AcidEngine (AcidParams& state) noexcept : params (state) {}

    /** Empties the forward and backward lists: the next step starts the window afresh. */
    void reset() override { order.restart(); }

    void step (const SeqStepContext& context, SeqStepResult& result) override;

    /** Gate of a slid step, in steps: it overlaps the next step so the notes join. */
    static constexpr double slideGate = 1.25;

private:
    bool stepSounds (const AcidSnapshot& snap, int step, int sample) noexcept;
    NoteEvent makeNote (const AcidSnapshot& snap, int step, const SeqStepContext& context) const noexcept;

    AcidParams& params;
    PlayWindowOrder order;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_AcidEngine)
};
