#pragma once

#include <array>

#include "midifx/KovaMidiFxProcBase.h"
#include "midifx/MidiFxVeloData.h"

/** The velocity effect: spreads the velocity of every note inside a target range by a random
    amount, then maps it through the drawn velocity curve.
    Audio thread; reads its model's atomics without locking and takes a handed-over curve with the
    model's non-blocking takeCurve straight into its lookup table.
*/
class KovaMidiFX_VeloEngine : public KovaMidiFxProcBase
{
public:
    /** The curve as a table of curveSize entries plus a guard entry, read with linear interpolation. */
    struct VelocityCurve
    {
        static constexpr int numEntries = MidiFxVeloData::curveSize + 1;

        bool interpolate = true;
        std::array<float, numEntries> table {};
        float scale = (float) (MidiFxVeloData::curveSize - 1);

        /** Until a curve is set the table holds the identity, and lookup returns x exactly (an
            interpolated identity could move a velocity byte by one). */
        bool isIdentity = true;

        /** The identity: every velocity maps to itself. */
        VelocityCurve() noexcept;

        /** x limited to 0..1 (NaN reads as 0), looked up and limited to 0..1. */
        float lookup (float x) const noexcept;

        /** Copies source and appends its first entry as the guard entry (only ever weighted by 0). */
        void setTable (const MidiFxVeloData::Curve& source) noexcept;
    };

    explicit KovaMidiFX_VeloEngine (MidiFxVeloData& data) noexcept;

    void processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept override;

    const VelocityCurve& getCurve() const noexcept { return curve; }

    /** For tests: the random spread draws from this seed from now on. [audio thread] */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    struct Range
    {
        float lower = 0.0f, upper = 1.0f;
        bool contains (float v) const noexcept { return lower <= v && v < upper; }
    };

    Range targetRange (ModSourceView modBlock) const noexcept;
    float spreadAmount (const MidiFxContext& context, const std::vector<NoteEvent>& noteEvents) const noexcept;
    float reshape (float velocity, float spread) noexcept;

    MidiFxVeloData& model;
    VelocityCurve curve;
    juce::Random random;
};
