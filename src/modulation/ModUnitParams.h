#pragma once

#include <array>
#include <atomic>

#include <juce_core/juce_core.h>

#include "common/ParamBindings.h"

/** Kind and power switch of each of the four modulation units.
    Written by the parameter dispatch (host or message thread); read by the modulation handler on the audio thread.
*/
class ModUnitParams
{
public:
    static constexpr int numUnits = 4;

    /** The unit kinds, in the order of each unit's engines. */
    enum class Type : int
    {
        lfo = 0,
        probLfo = 1,
        stepLfo = 2,
        envelope = 3,
        sampleAndHold = 4
    };

    ModUnitParams();

    /** "mod_unit" + N + "_type" for N = 1..4, then "mod_unit" + N + "_onoff" for N = 1..4. */
    void buildIds();

    /** Stores the value when id is one of this record's ids. */
    bool setParameterIfOwned (const juce::String& id, float value);

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    std::array<std::atomic<int>, numUnits> type;
    std::array<std::atomic<bool>, numUnits> on;

    /** The ids in setter order, each bound to its field. */
    ParamBindings bindings;

private:
    JUCE_DECLARE_NON_COPYABLE (ModUnitParams)
};
