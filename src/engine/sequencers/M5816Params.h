#pragma once

#include "engine/sequencers/SeqStateParams.h"

/** The M5816 sequencer's settings of one snapshot: the voice families (pitch with two modulation slots,
    octave, velocity and gate with one), and per step a step count, four part switches, three part joins,
    slide, skip, on and probability.
    Written by the parameter dispatch on any thread (atomic exchanges); read by the M5816 engine on the
    audio thread with plain loads.
*/
struct M5816Snapshot : StepVoiceSnapshot
{
    static constexpr int numParts = 4;
    static constexpr int numJoins = numParts - 1;

    M5816Snapshot() noexcept { resetToDefaults(); }

    /** Every field back to its default; the index is kept. */
    void resetToDefaults() noexcept;

    StepFlags<int> stepCount;   /**< 0..2 divide into 4, 3, 2 parts; 3 once; 4..6 repeat 2, 3, 4 times */
    std::array<std::array<std::atomic<bool>, numParts>, SeqStateStore::numSteps> partOn;
    std::array<std::array<std::atomic<bool>, numJoins>, SeqStateStore::numSteps> partConnect;   /**< part M joined to M + 1 */
    StepFlags<float> slide;         /**< > 0.5 = slid */
    StepFlags<float> skip;          /**< > 0.5 = skipped */
    StepFlags<float> on;            /**< > 0.5 = on */
    StepFlags<float> probability;   /**< 0..1 */
};

/** The M5816 sequencer's parameter state: twelve snapshots and the ids that write them. */
class M5816Params : public SeqStateParams<M5816Snapshot>
{
public:
    static constexpr int numIds = 416;

    M5816Params();

    /** Binds the ids; called once by the processor's constructor (message thread). */
    void buildIds();

private:
    JUCE_DECLARE_NON_COPYABLE (M5816Params)
};
