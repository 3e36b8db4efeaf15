#pragma once

#include "engine/sequencers/KovaSubStepSeqEngine.h"
#include "engine/sequencers/Step16Params.h"

/** The Step16 sequencer: sixteen steps from step 1, each with a step action (Normal, divided or
    repeated x2..x4, Mute, Skip, Reverse, Reset). Every call appends exactly one event; a divided
    step's later parts are sounded from calls without a boundary.

    Constructed on the message thread; prepare, reset, setModulationBlock and step run on the audio
    thread and neither allocate nor lock. Reads its Step16Params, never writes them.
*/
class KovaQuilt2_Step16Engine : public KovaSubStepSeqEngine
{
public:
    enum class Action
    {
        normal = 0,
        times2 = 1,
        times3 = 2,
        times4 = 3,
        mute = 4,
        skip = 5,
        reverse = 6,
        resetOrder = 7
    };

    explicit KovaQuilt2_Step16Engine (Step16Params& state) noexcept : params (state) {}

    /** Forgets the order, the reversal and any divided or repeated step (also the restart by reset count). */
    void reset() override;

    /** A stored action outside 0..7 plays as Normal. */
    static Action actionOf (const Step16Snapshot& snap, int step) noexcept;

private:
    const Step16Snapshot& snapshotOf (const SeqStepContext& context) const noexcept;

    int nextPlayStep (const SeqStepContext& context) noexcept override;
    bool divisionSounds (const SeqStepContext& context, int step) noexcept override;
    bool isMuted (const SeqStepContext& context, int step) const noexcept override;
    NoteEvent makeNoteEvent (const SeqStepContext& context, int step, double samplesPerTick,
                             int sampleOffset, SeqStepResult& result) noexcept override;

    /** Takes the action of the step at the front of the list; true when the step plays. */
    bool takeFront (const Step16Snapshot& snap, const SeqStepContext& context) noexcept;

    Step16Params& params;
    SeqEngineRules::StepQueue<(size_t) numSteps> forwardList;
    bool reversing = false;

    /** A search that takes this many passes without accepting a step finds nothing (a Reset on
        step 1, or only Skip steps before a Reset). */
    static constexpr int maxPasses = 128;

    JUCE_DECLARE_NON_COPYABLE (KovaQuilt2_Step16Engine)
};
