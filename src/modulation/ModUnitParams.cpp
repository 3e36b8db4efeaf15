/*
 * Sets the starting kind and switch state of the units and links two ids per unit to its atomics.
 * Later stores by id go through those links, which buildIds sets up.
 */
#include "modulation/ModUnitParams.h"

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
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [&]
    {
        // Ids count from 1, the arrays from 0: "mod_unit3_type" writes type[2].
        for (int n = 1; n <= numUnits; ++n)
            bindings.add ("mod_unit" + juce::String (n) + "_type", ParamBinding::integer (type[(size_t) n - 1]));

        for (int n = 1; n <= numUnits; ++n)
            bindings.add ("mod_unit" + juce::String (n) + "_onoff", ParamBinding::toggle (on[(size_t) n - 1]));
    });
}

bool ModUnitParams::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}
