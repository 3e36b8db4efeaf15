/*
 * Holds the Dark snapshot's defaults, the scan that derives its jump and stop positions, and the
 * bindings of the "darkseq_" ids. The derived values depend on mode[] alone, so whatever writes a
 * mode has to run updateJumpsAndStop afterwards, as both the reset and the flow mode binding do.
 */
#include "engine/sequencers/DarkParams.h"

namespace
{
constexpr int darkParamSteps = SeqStateStore::numSteps;
constexpr int darkSlotsPerStep = 2;
} // namespace

void DarkSnapshot::resetToDefaults() noexcept
{
    SeqStateStore::resetAll (pitch, 0.0f);
    SeqStateStore::resetAll (state, (int) TriggerState::triggered);
    SeqStateStore::resetAll (mode, (int) FlowMode::cont);
    // Comes after the modes are reset, since it reads them; with every step at Cont it yields 0
    // jumps and -1 for the three positions, the same figures as in the default tree.
    updateJumpsAndStop();
}

void DarkSnapshot::updateJumpsAndStop() noexcept
{
    // The scan works on locals, so a reader on another thread never meets a half-finished count.
    int jumps = 0, first = -1, last = -1, stopAt = -1;

    for (int i = 0; i < darkParamSteps; ++i)
    {
        const int m = mode[(size_t) i].load();

        if (m == (int) FlowMode::jump)
        {
            // A single Jump sets only first. With Jumps on steps 2, 5 and 9 the result is jumps 3,
            // first 2, last 9; with one on step 4 it is 1, 4 and -1.
            if (jumps++ == 0)
                first = i;
            else
                last = i;
        }
        else if (m == (int) FlowMode::stop)
        {
            // Later steps overwrite earlier ones, which leaves the highest Stop step.
            stopAt = i;
        }
    }

    numbjumps.exchange (jumps);
    firstjump.exchange (first);
    lastjumps.exchange (last);
    stoppos.exchange (stopAt);
}

namespace
{
    /** The defaults of every DarkParams, filled once per process. */
    const juce::ValueTree& defaultTreeOfDark()
    {
        return SeqStateStore::sharedDefaults ([] (juce::ValueTree& tree)
        {
            SeqStateStore::addFamilyDefaults (tree, "darkseq_pitch", 0.0, darkSlotsPerStep, true);
            SeqStateStore::addFamilyDefaults (tree, "darkseq_buttona", 0.0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "darkseq_buttonb", 0.0, 0, false);
            tree.setProperty ("numbjumps", 0, nullptr);

            for (const auto* derived : { "firstjump", "lastjumps", "stoppos" })
                tree.setProperty (derived, -1, nullptr);
        });
    }
}

DarkParams::DarkParams()
    : SeqStateParams ("Dark_Snapshot", defaultTreeOfDark())
{
}

void DarkParams::buildIds()
{
    static ParamBindings::SharedTables<1> tables;
    bindings.buildShared (tables, 0, *this, [this] { bindAll(); });
    jassert (bindings.size() == numIds);
}

void DarkParams::bindAll()
{
    auto& s = prototype();

    SeqStateStore::bindModulatedFamily (bindings, "darkseq_pitch", s.pitch, darkSlotsPerStep, &s);
    SeqStateStore::bindSteps (bindings, "darkseq_buttona", &s, [&s] (size_t step) { return ParamBinding::integer (s.state[step]); });

    // A flow mode moves the derived jump and stop positions with it.
    const auto storeMode = [] (void* snapshot, double value, const ParamBinding& binding) noexcept
    {
        // The binding points at the whole snapshot rather than at one field, because the
        // recomputation needs all sixteen modes; the step number travels as the binding's
        // argument.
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
}
