#pragma once

#include "engine/sequencers/KovaSubStepSeqEngine.h"
#include "engine/sequencers/M5816Params.h"
#include "engine/sequencers/PlayWindowOrder.h"

/** The M5816 sequencer: a window of the sixteen steps in the Acid engine's six directions, each
    step played once, divided into 4, 3 or 2 parts or repeated 2, 3 or 4 times, with parts switched
    on or off and joined to the next; steps also carry skip, on, slide and probability.
    Every call appends exactly one event.

    Constructed on the message thread; prepare, reset, setModulationBlock and step run on the audio
    thread and neither allocate nor lock. Reads its M5816Params, never writes them.
*/
class KovaQuilt2_M5816Engine : public KovaSubStepSeqEngine
{
public:
    explicit KovaQuilt2_M5816Engine (M5816Params& state) noexcept : params (state) {}

    /** Forgets any divided or repeated step and empties the forward and backward lists (also the
        restart by reset count); the shuffled list stays. */
    void reset() override;

    /** Parts (negative: repeats) of a stored step count: 0..2 divide into 4, 3, 2 parts, 4..6
        repeat 2, 3, 4 times; 3, and anything outside 0..6, plays the step once (1). */
    static int partsOf (int stepCount) noexcept;

private:
    const M5816Snapshot& snapshotOf (const SeqStepContext& context) const noexcept;

    int nextPlayStep (const SeqStepContext& context) noexcept override;
    bool divisionSounds (const SeqStepContext& context, int step) noexcept override;
    NoteEvent makeNoteEvent (const SeqStepContext& context, int step, double samplesPerTick,
                             int sampleOffset, SeqStepResult& result) noexcept override;

    /** Sets the sub-steps up for a chosen step (or clears them for a step played once). */
    void setUpSubSteps (const M5816Snapshot& snap, int step, const SeqStepContext& context) noexcept;

    static bool isSkipped (const M5816Snapshot& snap, int step) noexcept;

    M5816Params& params;
    PlayWindowOrder order;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_M5816Engine)
};
