#include "modulation/ModUnitParams.h"

#include "common/ParamStores.h"

ModUnitParams::ModUnitParams()
{
    for (size_t i = 0; i < (size_t) numUnits; ++i)
    {
        type[i].store ((int) Type::lfo);
        on[i].store (i == 0); // only the first unit starts switched on
    }
}

void ModUnitParams::buildIds()
{
    ids.clear();

    for (int n = 1; n <= numUnits; ++n)
        ids.add ("mod_unit" + juce::String (n) + "_type");

    for (int n = 1; n <= numUnits; ++n)
        ids.add ("mod_unit" + juce::String (n) + "_onoff");
}

bool ModUnitParams::setParameterIfOwned (juce::String id, float value)
{
    const auto index = ids.indexOf (id);

    if (index < 0)
        return false;

    if (index < numUnits)
        ParamStores::storeInt (type[(size_t) index], value);
    else if (index < 2 * numUnits)
        ParamStores::storeSwitch (on[(size_t) (index - numUnits)], value);

    return true;
}
