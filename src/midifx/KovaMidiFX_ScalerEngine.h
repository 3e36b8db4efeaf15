#pragma once

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxScaleData.h"

/** The scale effect: maps every note's pitch class through the 12-entry scale map, anchored at a
    root key (0..11, modulatable), and removes the notes of muted pitch classes.
    Audio thread. A new map is taken from the model at the start of the next block that runs the
    effect, through the model's table hand-over: never waiting, whoever holds the model's lock.
*/
class KovaMidiFX_ScalerEngine : public KovaMidiFxProcBase
{
public:
    explicit KovaMidiFX_ScalerEngine (MidiFxScaleData& data) noexcept : model (data) {}

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    /** The note that n (>= 0) becomes under map with root R (0..11); -1 when its pitch class is muted.
        Root shift off: the map is read in the root's frame (notes below the root count as the root);
        on: the map is read from C and the result moved up by the root. */
    static int mapNote (int n, int root, bool rootShift, const MidiFxScaleData::ScaleMap& map) noexcept;

    /** The map in use (the identity until the first take). */
    const MidiFxScaleData::ScaleMap& getActiveMap() const noexcept { return activeMap; }

private:
    int rootKey (ModSourceView modBlock, const std::vector<NoteEvent>& noteEvents, int numSamples) const noexcept;

    MidiFxScaleData& model;
    MidiFxScaleData::ScaleMap activeMap { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };
};
