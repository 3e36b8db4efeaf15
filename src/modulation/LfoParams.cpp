/*
 * Ties one unit's LFO parameter ids to atomic fields, so that a dispatched value is converted,
 * stored and, for rate and sync, flagged through rateChanged. buildIds must run before values can
 * find their fields. In the other direction, publishDisplay copies the engine's phase into a
 * Value.
 */
#include "modulation/LfoParams.h"

namespace
{
    // The LFO's switches turn on above 0, not above 0.5.
    constexpr float lfoSwitchThreshold = 0.0f;

    // The offset parameter runs 0..1; the LFO adds -1..1.
    double bipolarOffset (const void*, double value) noexcept
    {
        // 0 becomes -1, 0.5 becomes 0 and 0.75 becomes 0.5.
        return ((float) value - 0.5f) * 2.0f;
    }
}

void LfoParams::buildIds (int unitIndex)
{
    using B = ParamBinding;
    const auto base = "mod" + juce::String (unitIndex + 1);

    // One static set of tables serves all four units, with unitIndex choosing the entry.
    static ParamBindings::SharedTables<4> tables;

    bindings.buildShared (tables, unitIndex, *this, [&]
    {
        bindings.add (base + "_lfo_wave", B::integer (wave));
        bindings.add (base + "_lfo_rate", B::real (rate).raising (rateChanged));
        bindings.add (base + "_lfo_sync", B::toggle (sync, lfoSwitchThreshold).raising (rateChanged));
        bindings.add (base + "_lfo_ph", B::real (phase));
        bindings.add (base + "_lfo_inv", B::toggle (invert, lfoSwitchThreshold));
        bindings.add (base + "_lfo_offst", B::real (offset, bipolarOffset));
        bindings.add (base + "_lfo_jit", B::real (jitter));
        bindings.add (base + "_lfo_squ", B::toggle (square, lfoSwitchThreshold));
        bindings.add (base + "_lfo_sat", B::toggle (saturate, lfoSwitchThreshold));
        bindings.add (base + "_lfo_wid", B::real (width));
        bindings.add (base + "_lfo_smth", B::real (smooth));
    });
}

void LfoParams::publishDisplay()
{
    const auto phaseNow = (double) phaseDisplay.load();

    // A new Value holds no double but converts to 0, so without the type test a first phase of 0
    // would never be published.
    if (! phaseValue.getValue().isDouble() || (double) phaseValue.getValue() != phaseNow)
        phaseValue = phaseNow;
}

bool LfoParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void LfoParams::setParameter (const juce::String& id, float value)
{
    bindings.storeIfOwned (id, value);
}
