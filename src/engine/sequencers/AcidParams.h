#pragma once

#include "engine/sequencers/SeqStateParams.h"

/** The Acid sequencer's settings of one snapshot: sixteen steps of pitch, octave, accent and slide
    (two modulation slots each), an on flag and a probability (two slots).
    Written by the parameter dispatch on any thread (atomic exchanges); read by the Acid engine on the
    audio thread with plain loads.
*/
struct AcidSnapshot
{
    AcidSnapshot() noexcept { resetToDefaults(); }

    /** Every field back to its default; the index is kept. */
    void resetToDefaults() noexcept;

    int index = 0;
    StepValues pitch;          /**< semitones 0..12 */
    StepValues octave;         /**< -2..2 */
    StepValues accent;         /**< > 0.5 = accented */
    StepValues slide;          /**< > 0.5 = slid */
    StepFlags<bool> on;
    StepValues probability;    /**< 0..1; its slots carry the "seq_on" ids */
};

/** The Acid sequencer's parameter state: twelve snapshots and the ids that write them. */
class AcidParams : public SeqStateParams<AcidSnapshot>
{
public:
    static constexpr int numIds = 416;

    AcidParams();

    /** Binds the ids; called once by the processor's constructor (message thread). */
    void buildIds();

private:
    JUCE_DECLARE_NON_COPYABLE (AcidParams)
};
