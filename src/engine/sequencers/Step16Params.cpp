#include "engine/sequencers/Step16Params.h"

void Step16Snapshot::resetToDefaults() noexcept
{
    resetVoiceToDefaults();
    SeqStateStore::resetAll (stepAction, 0);
    SeqStateStore::resetAll (divideRepeat, 0);
    SeqStateStore::resetAll (probability, 1.0f);
}

Step16Params::Step16Params()
    : SeqStateParams ("Step16_Snapshot")
{
    resetToDefaults();

    StepVoiceSnapshot::addVoiceDefaults (defaultTree, "step16");
    SeqStateStore::addFamilyDefaults (defaultTree, "step16_stepact", 0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "step16_stepactdivmul", 0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "step16_prob", 1.0, 0, false);
}

void Step16Params::buildIds()
{
    using B = ParamBinding;
    auto& s = prototype();
    bindings.clear();

    s.bindVoice (bindings, "step16", &s);
    SeqStateStore::bindSteps (bindings, "step16_stepact", &s, [&s] (size_t step) { return B::integer (s.stepAction[step]); });
    SeqStateStore::bindSteps (bindings, "step16_stepactdivmul", &s, [&s] (size_t step) { return B::integer (s.divideRepeat[step]); });
    SeqStateStore::bindSteps (bindings, "step16_prob", &s, [&s] (size_t step) { return B::real (s.probability[step]); });

    jassert (bindings.size() == numIds);
}
