#pragma once

#include <array>
#include <atomic>

#include <juce_core/juce_core.h>

#include "common/ParamBindings.h"

/** The eight macro values (1..4 knobs, 5..8 two-state buttons).
    Written by the parameter dispatch (host or message thread); read by the macro engine on the audio thread.
*/
class MacroParams
{
public:
    static constexpr int numMacros = 8;

    MacroParams();

    /** "mod_macro" + k for k = 1..8. */
    void buildIds();

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::array<std::atomic<float>, numMacros> value;

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (MacroParams)
};
