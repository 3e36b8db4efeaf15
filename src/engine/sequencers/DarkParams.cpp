#include "engine/sequencers/DarkParams.h"

namespace
{
constexpr int darkParamSteps = SeqStateStore::numSteps;
constexpr int slotsPerStep = 2;
} // namespace

void DarkSnapshot::resetToDefaults() noexcept
{
    SeqStateStore::resetAll (pitch, 0.0f);
    SeqStateStore::resetAll (state, (int) TriggerState::triggered);
    SeqStateStore::resetAll (mode, (int) FlowMode::cont);
    updateJumpsAndStop();
}

void DarkSnapshot::updateJumpsAndStop() noexcept
{
    int jumps = 0, first = -1, last = -1, stopAt = -1;

    for (int i = 0; i < darkParamSteps; ++i)
    {
        const int m = mode[(size_t) i].load();

        if (m == (int) FlowMode::jump)
        {
            if (jumps++ == 0)
                first = i;
            else
                last = i;
        }
        else if (m == (int) FlowMode::stop)
        {
            stopAt = i;
        }
    }

    numbjumps.exchange (jumps);
    firstjump.exchange (first);
    lastjumps.exchange (last);
    stoppos.exchange (stopAt);
}

DarkParams::DarkParams()
    : SeqStateParams ("Dark_Snapshot")
{
    SeqStateStore::addFamilyDefaults (defaultTree, "darkseq_pitch", 0.0, slotsPerStep, true);
    SeqStateStore::addFamilyDefaults (defaultTree, "darkseq_buttona", 0.0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "darkseq_buttonb", 0.0, 0, false);
    defaultTree.setProperty ("numbjumps", 0, nullptr);

    for (const auto* derived : { "firstjump", "lastjumps", "stoppos" })
        defaultTree.setProperty (derived, -1, nullptr);
}

void DarkParams::buildIds()
{
    auto& s = prototype();
    bindings.clear();

    SeqStateStore::bindModulatedFamily (bindings, "darkseq_pitch", s.pitch, slotsPerStep, &s);
    SeqStateStore::bindSteps (bindings, "darkseq_buttona", &s, [&s] (size_t step) { return ParamBinding::integer (s.state[step]); });

    // A flow mode moves the derived jump and stop positions with it.
    const auto storeMode = [] (void* snapshot, double value, const ParamBinding& binding) noexcept
    {
        auto& dark = *static_cast<DarkSnapshot*> (snapshot);
        dark.mode[(size_t) binding.getArgument()].exchange (ParamStores::truncateToInt (value));
        dark.updateJumpsAndStop();
    };

    const auto loadMode = [] (const void* snapshot, const ParamBinding& binding) noexcept
    {
        return (double) static_cast<const DarkSnapshot*> (snapshot)->mode[(size_t) binding.getArgument()].load();
    };

    SeqStateStore::bindSteps (bindings, "darkseq_buttonb", &s, [&] (size_t step)
    {
        return ParamBinding::custom (&s, storeMode, loadMode, ParamBinding::Kind::integer).withArgument ((int) step);
    });

    jassert (bindings.size() == numIds);
}
