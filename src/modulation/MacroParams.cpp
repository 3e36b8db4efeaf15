#include "modulation/MacroParams.h"

#include "common/ParamStores.h"

MacroParams::MacroParams()
{
    for (auto& v : value)
        v.store (0.0f);
}

void MacroParams::buildIds()
{
    ids.clear();

    for (int k = 1; k <= numMacros; ++k)
        ids.add ("mod_macro" + juce::String (k));
}

bool MacroParams::setParameterIfOwned (juce::String id, float newValue)
{
    const auto index = ids.indexOf (id);

    if (index < 0 || index >= numMacros)
        return false;

    ParamStores::storeFloat (value[(size_t) index], newValue);
    return true;
}
