#pragma once

#include <limits>
#include <vector>

#include "common/NoteEvent.h"

struct SeqCtrlSnapshot;

/** What the main engine hands the played sequencer engine for one step (KovaSeqEngBase::step).

    Made by the main engine on the audio thread for one call; an engine reads it during the call
    and keeps nothing of it. A block in which several steps start gets one call per step, in
    order, each with its own sampleOffset, snapshot and stepCounter; a block in which no step
    starts still gets one call, with trigger false and sampleOffset -1, so that the engine can
    hand on a rest.
*/
struct SeqStepContext
{
    explicit SeqStepContext (const SeqCtrlSnapshot& controls) noexcept : ctrl (controls) {}

    /** True when the clock fired a step here (after the MIDI trigger modes). */
    bool trigger = false;

    /** The clock's step 0..15 in its 16-step cycle; -1 when there is none. */
    int stepIndex = -1;

    /** Samples per tick at 480 ticks per quarter note, truncated to hundredths by the clock.
        A gate length in samples is samplesPerTick x stepTicks x gate. */
    double samplesPerTick = 0.0;

    /** Completed 16-step cycles since the last reset. */
    int cycleCount = 0;

    /** The length of one step in ticks (480 per quarter note), with the triplet or dotted factor applied. */
    double stepTicks = 0.0;

    /** The sample within the block at which the step starts (0 .. numSamples - 1); -1 when
        there is no step start. Stamp it into the events made. */
    int sampleOffset = -1;

    /** Steps fired since the last reset, this one not yet counted. */
    int stepCounter = 0;

    /** "seq_reset" of the step's snapshot, truncated, unmodulated: when it is above 0 and
        stepCounter is a multiple of it, the engine restarts its walk. */
    int resetCount = 0;

    /** The step's snapshot 0..11: the engine reads its own parameter record of that snapshot. */
    int snapshot = 0;

    /** The common controls of that snapshot (velocity, gate, accent, pitch shift, direction,
        start, size). Written by other threads through atomics; read, never written. */
    const SeqCtrlSnapshot& ctrl;

    /** The block length in samples: the length of this block's modulation view. */
    int numSamples = 0;
};

/** What a sequencer engine reports back from one step (KovaSeqEngBase::step).

    Audio thread, one call. The main engine makes it with the trigger and sampleOffset of the
    context and an empty list; it reads it back right after the call.
*/
struct SeqStepResult
{
    /** The list stays the main engine's; trigger and sampleOffset start as the context has them. */
    SeqStepResult (std::vector<NoteEvent>& list, const SeqStepContext& context) noexcept
        : out (list), trigger (context.trigger), sampleOffset (context.sampleOffset)
    {
    }

    /** The step's list, empty at the call: append this step's events. Its capacity is reserved
        by the main engine (100 events), so appending within that never allocates. */
    std::vector<NoteEvent>& out;

    /** Whether a step sounded or was due. An engine that sounds a sub-step between clock steps
        sets it to true. */
    bool trigger = false;

    /** Set when the event sounded does not advance the step counter (a sub-step). */
    bool noAdvance = false;

    /** An engine that sounds a sub-step between clock steps sets it to the sub-step's sample. */
    int sampleOffset = -1;

    /** The step (or cell) the sequencer panel highlights from now on; the main engine publishes
        it. Left at keepDisplay, the display stays as it is. */
    int stepDisplay = keepDisplay;

    static constexpr int keepDisplay = std::numeric_limits<int>::min();
};
