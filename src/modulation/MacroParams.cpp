/*
 * Binds the macro ids to atomics and stores dispatched values through those bindings.
 */
#include "modulation/MacroParams.h"

MacroParams::MacroParams()
{
    // Before C++20 a default-constructed atomic holds no defined value.
    for (auto& v : value)
        v.store (0.0f);
}

void MacroParams::buildIds()
{
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [&]
    {
        for (int k = 1; k <= numMacros; ++k)
            bindings.add ("mod_macro" + juce::String (k), ParamBinding::real (value[(size_t) k - 1]));
    });
}

bool MacroParams::setParameterIfOwned (const juce::String& id, float newValue)
{
    return bindings.storeIfOwned (id, newValue);
}
