#include "modulation/ProbLfoParams.h"

#include "common/ParamStores.h"

// The ids after the eight weights, in index order 8..19.
static constexpr const char* probLfoSuffixes[] = { "_plfo_raterngonoff", "_plfo_raterngmin", "_plfo_raterngmax",
                                                   "_plfo_phrngonoff", "_plfo_phrngmin", "_plfo_phrngmax",
                                                   "_plfo_rate", "_plfo_sync", "_plfo_ph",
                                                   "_plfo_phinv", "_plfo_sat", "_plfo_squ" };

ProbLfoParams::ProbLfoParams()
{
    for (auto& w : weight)
        w.store (0.5f);
}

void ProbLfoParams::buildIds (int unitIndex)
{
    ids.clear();
    const auto base = "mod" + juce::String (unitIndex + 1);

    for (int k = 1; k <= numWeights; ++k)
        ids.add (base + "_plfo_wp" + juce::String (k));

    for (auto* suffix : probLfoSuffixes)
        ids.add (base + suffix);
}

bool ProbLfoParams::setParameterIfOwned (juce::String id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    storeAt (index, value);
    return true;
}

void ProbLfoParams::setParameter (juce::String id, float value)
{
    storeAt (ids.indexOf (id), value);
}

void ProbLfoParams::storeAt (int index, float value)
{
    if (index >= 0 && index < numWeights)
    {
        ParamStores::storeFloat (weight[(size_t) index], value);
        weightsChanged.exchange (true);
        return;
    }

    switch (index)
    {
        case 8: ParamStores::storeSwitch (rateRangeOn, value); rateRangeChanged.exchange (true); break;
        case 9: ParamStores::storeFloat (rateRangeMin, value); rateRangeChanged.exchange (true); break;
        case 10: ParamStores::storeFloat (rateRangeMax, value); rateRangeChanged.exchange (true); break;
        case 11: ParamStores::storeSwitch (phaseRangeOn, value); phaseRangeChanged.exchange (true); break;
        case 12: ParamStores::storeFloat (phaseRangeMin, value); phaseRangeChanged.exchange (true); break;
        case 13: ParamStores::storeFloat (phaseRangeMax, value); phaseRangeChanged.exchange (true); break;
        case 14: ParamStores::storeFloat (rate, value); rateChanged.exchange (true); break;
        case 15: ParamStores::storeSwitch (sync, value); rateChanged.exchange (true); break;
        case 16: ParamStores::storeFloat (phase, value); break;
        case 17: ParamStores::storeSwitch (phaseInvert, value); break;
        case 18: ParamStores::storeSwitch (saturate, value); break;
        case 19: ParamStores::storeSwitch (square, value); break;
        default: break;
    }
}
