/*
 * Binds one unit's sample-and-hold ids to atomics, through which later stores by id reach the
 * engine. The source and the sampling clock each have their own change flag, so a new rate for one
 * doesn't mark the other as changed.
 */
#include "modulation/SahParams.h"

void SahParams::buildIds (int unitIndex)
{
    using B = ParamBinding;
    const auto base = "mod" + juce::String (unitIndex + 1);

    static ParamBindings::SharedTables<4> tables;

    bindings.buildShared (tables, unitIndex, *this, [&]
    {
        bindings.add (base + "_sah_srcwave", B::integer (sourceWave));
        bindings.add (base + "_sah_srcrate", B::real (sourceRate).raising (sourceRateChanged));
        bindings.add (base + "_sah_srcsync", B::toggle (sourceSync).raising (sourceRateChanged));
        // Wave, phase and smoothing raise no flag, unlike the rate and sync pairs.
        bindings.add (base + "_sah_srcph", B::real (sourcePhase));
        bindings.add (base + "_sah_dstrate", B::real (sampleRate).raising (sampleRateChanged));
        bindings.add (base + "_sah_dstsync", B::toggle (sampleSync).raising (sampleRateChanged));
        bindings.add (base + "_sah_smth", B::real (smooth));
    });
}

bool SahParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}
