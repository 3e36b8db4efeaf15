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
    ids.clear();
    StepVoiceSnapshot::addVoiceIds (ids, "step16");

    for (const auto* base : { "step16_stepact", "step16_stepactdivmul", "step16_prob" })
        ids.addStepIds (base);

    jassert (ids.size() == numIds);
}

void Step16Params::store (int position, float value, Step16Snapshot& s) noexcept
{
    if (position < StepVoiceSnapshot::numIds)
    {
        s.storeVoice (position, value);
        return;
    }

    const int offset = position - StepVoiceSnapshot::numIds;
    const auto step = (size_t) (offset % SeqStateStore::numSteps);

    switch (offset / SeqStateStore::numSteps)
    {
        case 0:  s.stepAction[step].exchange (SeqStateStore::toInt (value)); break;
        case 1:  s.divideRepeat[step].exchange (SeqStateStore::toInt (value)); break;
        default: s.probability[step].exchange (value); break;
    }
}
