#pragma once

#include "engine/sequencers/KovaFurtherSeqEngine.h"
#include "engine/sequencers/SubStepState.h"

/** The frame of the Step16 and M5816 engines, whose steps can be divided into parts inside the
    step or repeated on consecutive steps. Every call appends exactly one event: on a boundary the
    chosen step (or a pending repetition), between boundaries the divided part that falls due,
    reported back with trigger, noAdvance and the part's sample.
    Audio thread; no allocation, no lock.
*/
class KovaSubStepSeqEngine : public KovaFurtherSeqEngine
{
public:
    void step (const SeqStepContext& context, SeqStepResult& result) override;

protected:
    /** The next step of the engine's order, setting up or clearing the sub-steps; -1 for none. */
    virtual int nextPlayStep (const SeqStepContext& context) noexcept = 0;

    /** Whether a divided step sounds at all: tested once, at its boundary. */
    virtual bool divisionSounds (const SeqStepContext& context, int step) noexcept = 0;

    /** A muted step posts itself and rests. */
    virtual bool isMuted (const SeqStepContext&, int) const noexcept { return false; }

    /** The note of a step (a part when spt is cut by the division's factor), or a rest. */
    virtual NoteEvent makeNoteEvent (const SeqStepContext& context, int step, double samplesPerTick,
                                     int sampleOffset, SeqStepResult& result) noexcept = 0;

    /** What the two engines' notes share. canSound false: a rest without a draw. Otherwise a divided
        part sounds without a draw and anything else when probability > the next draw. A part's length
        comes from the sub-steps (joins and ties); an undivided step lasts its gate, or 1.25 steps slid.
        A note that sounds reports trigger back. */
    NoteEvent makeSplitNote (const StepVoiceSnapshot& snap, const SeqStepContext& context, int step,
                             bool canSound, float probability, bool slide, double samplesPerTick,
                             int sampleOffset, SeqStepResult& result) noexcept;

    /** Gate of a slid step, in steps. */
    static constexpr double slideGate = 1.25;

    SubStepState subSteps;

private:
    void stepOnBoundary (const SeqStepContext& context, SeqStepResult& result);
    void stepBetweenBoundaries (const SeqStepContext& context, SeqStepResult& result);
    void playChosen (const SeqStepContext& context, int chosen, SeqStepResult& result);
};
