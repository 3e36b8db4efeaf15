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
class AcidParams
{
public:
    static constexpr int numSnapshots = SeqStateStore::numSnapshots;
    static constexpr int numIds = 416;

    AcidParams();

    /** Fills the id list; called once by the processor's constructor (message thread). */
    void buildIds();

    /** When the id is ours, stores the value into the given snapshot and returns true; otherwise false. */
    bool setParameterIfOwned (const juce::String& id, float value, int snapshot);

    /** Stores the value into the field the id's list position names; a foreign id is ignored. */
    void setParameter (const juce::String& id, float value, int snapshot);

    /** Writes the defaults into all twelve snapshots, keeping their indices. */
    void resetToDefaults() noexcept;

    const juce::StringArray& getIds() const noexcept { return ids.getIds(); }

    std::array<AcidSnapshot, numSnapshots> snapshots;
    int snapshotCount = numSnapshots;
    juce::ValueTree snapshotTree { "Acid_Snapshot" };   /**< stays empty */
    juce::ValueTree defaultTree { "DefaultTree" };

private:
    void store (int position, float value, AcidSnapshot& snapshot) noexcept;

    SeqStateIdList ids;

    JUCE_DECLARE_NON_COPYABLE (AcidParams)
};
