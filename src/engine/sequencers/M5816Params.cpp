/*
 * Gives the M5816 settings their defaults and connects parameter ids to the snapshot fields that
 * hold the values. The constructor hands the default tree to the base class and resets the state;
 * buildIds fills the bindings in a separate call. Defaults stand in two places, resetToDefaults
 * and the default tree, so a change to one has to be made in the other.
 */
#include "engine/sequencers/M5816Params.h"

void M5816Snapshot::resetToDefaults() noexcept
{
    resetVoiceToDefaults();
    // 3 plays a step once. With all parts on and no joins, changing it to 0 gives four separate
    // parts.
    SeqStateStore::resetAll (stepCount, 3);

    for (auto& parts : partOn)
        for (auto& p : parts)
            p.store (true);

    for (auto& joins : partConnect)
        for (auto& j : joins)
            j.store (false);

    SeqStateStore::resetAll (slide, 0.0f);
    SeqStateStore::resetAll (skip, 0.0f);
    SeqStateStore::resetAll (on, 1.0f);
    SeqStateStore::resetAll (probability, 1.0f);
}

namespace
{
    /** The defaults of every M5816Params, filled once per process. The part switches and joins
        have no default property. */
    const juce::ValueTree& defaultTreeOfM5816()
    {
        return SeqStateStore::sharedDefaults ([] (juce::ValueTree& tree)
        {
            StepVoiceSnapshot::addVoiceDefaults (tree, "m5816");
            SeqStateStore::addFamilyDefaults (tree, "m5816_sld", 0.0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "m5816_skip", 0.0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "m5816_on", 1.0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "m5816_prob", 1.0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "m5816_scount", 3.0, 0, false);
        });
    }
}

M5816Params::M5816Params()
    : SeqStateParams ("M5816_Snapshot", defaultTreeOfM5816())
{
    resetToDefaults();
}

void M5816Params::buildIds()
{
    using B = ParamBinding;
    // Static, so all M5816Params objects in the process share one set of tables.
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        auto& s = prototype();

        s.bindVoice (bindings, "m5816", &s);
        SeqStateStore::bindSteps (bindings, "m5816_scount", &s, [&s] (size_t step) { return B::integer (s.stepCount[step]); });

        // Per step, its parts adjacent: "m5816_step" + N + suffix + M.
        const auto bindParts = [this, &s] (const char* suffix, auto& switches)
        {
            // Ids count from 1 and the arrays from 0: partOn[2][1] is bound as
            // m5816_step3_subonoff2. The bounds come from the array passed in, so the same code
            // gives four switches but three joins per step.
            for (size_t n = 0; n < switches.size(); ++n)
                for (size_t m = 0; m < switches[n].size(); ++m)
                    bindings.add ("m5816_step" + juce::String ((int) n + 1) + suffix + juce::String ((int) m + 1),
                                  B::toggle (switches[n][m]).inSnapshot (&s));
        };

        bindParts ("_subonoff", s.partOn);
        bindParts ("_subconnect", s.partConnect);

        SeqStateStore::bindSteps (bindings, "m5816_sld", &s, [&s] (size_t step) { return B::real (s.slide[step]); });
        SeqStateStore::bindSteps (bindings, "m5816_skip", &s, [&s] (size_t step) { return B::real (s.skip[step]); });
        SeqStateStore::bindSteps (bindings, "m5816_on", &s, [&s] (size_t step) { return B::real (s.on[step]); });
        SeqStateStore::bindSteps (bindings, "m5816_prob", &s, [&s] (size_t step) { return B::real (s.probability[step]); });
    });

    // Step count, slide, skip, on and probability give 16 ids each, the part switches 64 and the
    // joins 48, together 192; the other 224 come from bindVoice. Adding a family means changing
    // numIds as well.
    jassert (bindings.size() == numIds);
}
