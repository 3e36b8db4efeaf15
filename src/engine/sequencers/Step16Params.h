#pragma once

#include "engine/sequencers/SeqStateParams.h"

/** The Step16 sequencer's settings of one snapshot: the voice families (pitch with two modulation slots,
    octave, velocity and gate with one) and per step an action, a divide/repeat choice and a probability.
    Written by the parameter dispatch on any thread (atomic exchanges); read by the Step16 engine on the
    audio thread with plain loads.
*/
struct Step16Snapshot : StepVoiceSnapshot
{
    Step16Snapshot() noexcept { resetToDefaults(); }

    /** Every field back to its default; the index is kept. */
    void resetToDefaults() noexcept;

    StepFlags<int> stepAction;     /**< 0 Normal, 1..3 divide/repeat x2..x4, 4 Mute, 5 Skip, 6 Reverse, 7 Reset */
    StepFlags<int> divideRepeat;   /**< for actions 1..3: 0 or below divide, 1 or above repeat */
    StepFlags<float> probability;  /**< 0..1 */
};

/** The Step16 sequencer's parameter state: twelve snapshots and the ids that write them. */
class Step16Params : public SeqStateParams<Step16Snapshot>
{
public:
    static constexpr int numIds = 272;

    Step16Params();

    /** Binds the ids; called once by the processor's constructor (message thread). */
    void buildIds();

private:
    JUCE_DECLARE_NON_COPYABLE (Step16Params)
};
