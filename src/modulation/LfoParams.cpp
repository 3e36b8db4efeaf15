#include "modulation/LfoParams.h"

#include "common/ParamStores.h"

// Index order is the store order of setParameter.
static constexpr const char* lfoSuffixes[] = { "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph",
                                               "_lfo_inv", "_lfo_offst", "_lfo_jit", "_lfo_squ",
                                               "_lfo_sat", "_lfo_wid", "_lfo_smth" };

// The LFO's switches turn on above 0, not above 0.5.
static constexpr float lfoSwitchThreshold = 0.0f;

void LfoParams::buildIds (int unitIndex)
{
    ids.clear();
    const auto base = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : lfoSuffixes)
        ids.add (base + suffix);
}

bool LfoParams::setParameterIfOwned (juce::String id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    storeAt (index, value);
    return true;
}

void LfoParams::setParameter (juce::String id, float value)
{
    storeAt (ids.indexOf (id), value);
}

void LfoParams::storeAt (int index, float value)
{
    switch (index)
    {
        case 0: ParamStores::storeInt (wave, value); break;
        case 1: ParamStores::storeFloat (rate, value); rateChanged.exchange (true); break;
        case 2: ParamStores::storeSwitch (sync, value, lfoSwitchThreshold); rateChanged.exchange (true); break;
        case 3: ParamStores::storeFloat (phase, value); break;
        case 4: ParamStores::storeSwitch (invert, value, lfoSwitchThreshold); break;
        case 5: ParamStores::storeFloat (offset, (value - 0.5f) * 2.0f); break;
        case 6: ParamStores::storeFloat (jitter, value); break;
        case 7: ParamStores::storeSwitch (square, value, lfoSwitchThreshold); break;
        case 8: ParamStores::storeSwitch (saturate, value, lfoSwitchThreshold); break;
        case 9: ParamStores::storeFloat (width, value); break;
        case 10: ParamStores::storeFloat (smooth, value); break;
        default: break;
    }
}
