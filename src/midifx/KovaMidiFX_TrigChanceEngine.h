#pragma once

#include <array>

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxNoteChanceData.h"

/** The note chance effect: a note whose pitch lies in the target range and whose pitch class is a
    target key is muted (velocity 0) unless a random draw falls at or below the chance.
    Audio thread; reads its model's atomics without locking. The generator is reseeded every block
    in which the effect is on, so the pattern of muted notes does not repeat between runs.
*/
class KovaMidiFX_TrigChanceEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_TrigChanceEngine (MidiFxNoteChanceData& data) noexcept;

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    /** For tests: every block reseeds with this seed instead of a random one. [audio thread] */
    void setFixedSeed (juce::int64 seed) noexcept
    {
        fixedSeed = seed;
        hasFixedSeed = true;
    }

private:
    /** Notes lower <= n < upper are in range. */
    struct PitchRange
    {
        int lower = 0, upper = 128;
    };

    PitchRange targetRange (ModSourceView modBlock) const noexcept;
    bool isTargeted (int note, PitchRange range) const noexcept;
    void copyKeysWhenChanged() noexcept;

    MidiFxNoteChanceData& model;
    std::array<bool, MidiFxNoteChanceData::numKeys> keys;
    juce::Random random;
    juce::int64 fixedSeed = 0;
    bool hasFixedSeed = false;
};
