#pragma once

#include "engine/sequencers/SeqStateParams.h"

/** The Dark sequencer's settings of one snapshot: per step a pitch knob (two modulation slots), a trigger
    state and a flow mode, plus four values derived from the modes.
    Written by the parameter dispatch on any thread (atomic exchanges); read by the Dark engine on the
    audio thread with plain loads.
*/
struct DarkSnapshot
{
    enum class TriggerState : int { triggered = 0, silent = 1, skipped = 2 };
    enum class FlowMode : int { cont = 0, jump = 1, stop = 2 };

    DarkSnapshot() noexcept { resetToDefaults(); }

    /** Every step triggered and Cont, pitches, slots and derived values at their defaults; the index is kept. */
    void resetToDefaults() noexcept;

    /** Recomputes the four derived values from mode[], each with its own atomic exchange. */
    void updateJumpsAndStop() noexcept;

    int index = 0;
    StepValues pitch;        /**< fraction 0..1 of the knob range */
    StepFlags<int> state;    /**< TriggerState, stored unclamped */
    StepFlags<int> mode;     /**< FlowMode, stored unclamped */
    std::atomic<int> numbjumps { 0 };    /**< number of Jump steps */
    std::atomic<int> firstjump { -1 };   /**< lowest Jump step, -1 none */
    std::atomic<int> lastjumps { -1 };   /**< highest Jump step when there are at least two, else -1 */
    std::atomic<int> stoppos { -1 };     /**< highest Stop step, -1 none */
};

/** The Dark sequencer's parameter state: twelve snapshots and the ids that write them.
    Nothing saves or restores these snapshots; the constructor's defaults hold until a parameter changes. */
class DarkParams : public SeqStateParams<DarkSnapshot>
{
public:
    static constexpr int numIds = 112;

    DarkParams();

    /** Binds the ids; called once by the processor's constructor (message thread). */
    void buildIds();

private:
    /** Adds every id to a table of this state's own. */
    void bindAll();

    JUCE_DECLARE_NON_COPYABLE (DarkParams)
};
