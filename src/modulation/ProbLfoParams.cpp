/*
 * Binds one unit's probability-LFO ids to atomics and copies the engine's output level to the
 * display Value. Related settings share a change flag, so the engine can tell which group to work
 * out again without comparing fields. Both setters take the same path and differ only in whether
 * the caller learns that the id was known.
 */
#include "modulation/ProbLfoParams.h"

ProbLfoParams::ProbLfoParams()
{
    // The array's elements have no initialiser in the class, so they get their start value here.
    for (auto& w : weight)
        w.store (0.5f);
}

void ProbLfoParams::buildIds (int unitIndex)
{
    using B = ParamBinding;
    const auto base = "mod" + juce::String (unitIndex + 1);

    static ParamBindings::SharedTables<4> tables;

    bindings.buildShared (tables, unitIndex, *this, [&]
    {
        for (int k = 1; k <= numWeights; ++k)
            bindings.add (base + "_plfo_wp" + juce::String (k), B::real (weight[(size_t) k - 1]).raising (weightsChanged));

        bindings.add (base + "_plfo_raterngonoff", B::toggle (rateRangeOn).raising (rateRangeChanged));
        bindings.add (base + "_plfo_raterngmin", B::real (rateRangeMin).raising (rateRangeChanged));
        bindings.add (base + "_plfo_raterngmax", B::real (rateRangeMax).raising (rateRangeChanged));
        bindings.add (base + "_plfo_phrngonoff", B::toggle (phaseRangeOn).raising (phaseRangeChanged));
        bindings.add (base + "_plfo_phrngmin", B::real (phaseRangeMin).raising (phaseRangeChanged));
        bindings.add (base + "_plfo_phrngmax", B::real (phaseRangeMax).raising (phaseRangeChanged));
        // Rate and sync raise one flag, since a change of either alters the resulting rate.
        bindings.add (base + "_plfo_rate", B::real (rate).raising (rateChanged));
        bindings.add (base + "_plfo_sync", B::toggle (sync).raising (rateChanged));
        // From here on no flag is raised: the engine has to read these fields afresh to notice a
        // change.
        bindings.add (base + "_plfo_ph", B::real (phase));
        bindings.add (base + "_plfo_phinv", B::toggle (phaseInvert));
        bindings.add (base + "_plfo_sat", B::toggle (saturate));
        bindings.add (base + "_plfo_squ", B::toggle (square));
    });
}

bool ProbLfoParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void ProbLfoParams::setParameter (const juce::String& id, float value)
{
    bindings.storeIfOwned (id, value);
}

void ProbLfoParams::publishDisplay()
{
    const auto level = (double) displayLevel.load();

    // The type test forces a first write even at level 0, which an unset Value would seem to equal
    // already.
    if (! displayValue.getValue().isDouble() || (double) displayValue.getValue() != level)
        displayValue = level;
}
