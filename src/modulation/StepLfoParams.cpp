#include "modulation/StepLfoParams.h"

#include "common/ParamStores.h"

// Index layout: five single settings, then five blocks of sixteen per-step ids.
static constexpr const char* stepLfoSuffixes[] = { "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" };
static constexpr const char* stepLfoStepSuffixes[] = { "_slfo_w", "_slfo_vl", "_slfo_m1_r", "_slfo_m2_r", "_slfo_on" };
static constexpr int firstStepIndex = 5;

StepLfoParams::StepLfoParams()
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto s = (size_t) i;
        stepWave[s].store (0);
        stepValue[s].store (0.0f);
        stepRate[s].store (0);
        stepRateFactor[s].store (1.0f);
        stepOn[s].store (1.0f);
        publishedRates[s].store (0.0f);
    }
}

void StepLfoParams::buildIds (int newUnitIndex)
{
    unitIndex = newUnitIndex;
    ids.clear();
    const auto base = "mod" + juce::String (unitIndex + 1);

    for (auto* suffix : stepLfoSuffixes)
        ids.add (base + suffix);

    for (auto* suffix : stepLfoStepSuffixes)
        for (int step = 1; step <= numSteps; ++step)
            ids.add (base + suffix + juce::String (step));
}

bool StepLfoParams::setParameterIfOwned (juce::String id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    storeAt (index, value);
    return true;
}

float StepLfoParams::rateFactorFromValue (float value) noexcept
{
    if (value > 0.5f)
        return ((value - 0.5f) * 2.0f) * 19.0f + 1.0f;

    if (value < 0.5f)
        return value * 2.0f * 0.9f + 0.1f;

    return 1.0f;
}

void StepLfoParams::setParameter (juce::String id, float value)
{
    storeAt (ids.indexOf (id), value);
}

void StepLfoParams::storeAt (int index, float value)
{
    switch (index)
    {
        case 0: ParamStores::storeInt (speed, value); speedChanged.exchange (true); return;
        case 1: ParamStores::storeInt (startStep, value); return;
        case 2: ParamStores::storeInt (size, value); return;
        case 3: ParamStores::storeInt (stepRateMode, value); return;
        case 4: ParamStores::storeFloat (swing, value); return;
        default: break;
    }

    if (index < firstStepIndex || index >= numIds)
        return;

    const auto block = (index - firstStepIndex) / numSteps;
    const auto step = (size_t) ((index - firstStepIndex) % numSteps);

    switch (block)
    {
        case 0: ParamStores::storeInt (stepWave[step], value); break;
        case 1: ParamStores::storeFloat (stepValue[step], value); break;
        case 2: ParamStores::storeInt (stepRate[step], value); stepRatesChanged.exchange (true); break;
        case 3: ParamStores::storeFloat (stepRateFactor[step], rateFactorFromValue (value)); break;
        case 4: ParamStores::storeFloat (stepOn[step], value); break;
        default: break;
    }
}
