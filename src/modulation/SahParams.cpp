#include "modulation/SahParams.h"

#include "common/ParamStores.h"

static constexpr const char* sahSuffixes[] = { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph",
                                               "_sah_dstrate", "_sah_dstsync", "_sah_smth" };

void SahParams::buildIds (int unitIndex)
{
    ids.clear();
    const auto base = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : sahSuffixes)
        ids.add (base + suffix);
}

bool SahParams::setParameterIfOwned (juce::String id, float value)
{
    switch (ids.indexOf (id))
    {
        case 0: ParamStores::storeInt (sourceWave, value); break;
        case 1: ParamStores::storeFloat (sourceRate, value); sourceRateChanged.exchange (true); break;
        case 2: ParamStores::storeSwitch (sourceSync, value); sourceRateChanged.exchange (true); break;
        case 3: ParamStores::storeFloat (sourcePhase, value); break;
        case 4: ParamStores::storeFloat (sampleRate, value); sampleRateChanged.exchange (true); break;
        case 5: ParamStores::storeSwitch (sampleSync, value); sampleRateChanged.exchange (true); break;
        case 6: ParamStores::storeFloat (smooth, value); break;
        default: return false;
    }

    return true;
}
