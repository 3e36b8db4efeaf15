/*
 * Resets, binds and supplies defaults for a sequencer whose snapshot adds three plain per-step
 * families to the four voice families. Construction takes the shared default tree and resets the
 * snapshots, while binding is a separate step done by buildIds. The id prefixes in the default
 * tree and in buildIds have to stay identical.
 */
#include "engine/sequencers/Step16Params.h"

void Step16Snapshot::resetToDefaults() noexcept
{
    resetVoiceToDefaults();
    SeqStateStore::resetAll (stepAction, 0);
    SeqStateStore::resetAll (divideRepeat, 0);
    // The literal has to be a float: T is deduced from both arguments, so a plain 1.0 would not
    // compile against StepFlags<float>.
    SeqStateStore::resetAll (probability, 1.0f);
}

namespace
{
    /** The defaults of every Step16Params, filled once per process. */
    const juce::ValueTree& defaultTreeOfStep16()
    {
        return SeqStateStore::sharedDefaults ([] (juce::ValueTree& tree)
        {
            StepVoiceSnapshot::addVoiceDefaults (tree, "step16");
            SeqStateStore::addFamilyDefaults (tree, "step16_stepact", 0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "step16_stepactdivmul", 0, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "step16_prob", 1.0, 0, false);
        });
    }
}

Step16Params::Step16Params()
    : SeqStateParams ("Step16_Snapshot", defaultTreeOfStep16())
{
    resetToDefaults();
}

void Step16Params::buildIds()
{
    using B = ParamBinding;
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        auto& s = prototype();

        s.bindVoice (bindings, "step16", &s);
        SeqStateStore::bindSteps (bindings, "step16_stepact", &s, [&s] (size_t step) { return B::integer (s.stepAction[step]); });
        SeqStateStore::bindSteps (bindings, "step16_stepactdivmul", &s, [&s] (size_t step) { return B::integer (s.divideRepeat[step]); });
        SeqStateStore::bindSteps (bindings, "step16_prob", &s, [&s] (size_t step) { return B::real (s.probability[step]); });
    });

    // 224 voice ids plus three families of 16 make 272; a new family has to raise numIds as well.
    jassert (bindings.size() == numIds);
}
