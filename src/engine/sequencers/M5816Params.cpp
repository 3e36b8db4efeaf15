#include "engine/sequencers/M5816Params.h"

namespace
{
constexpr int steps = SeqStateStore::numSteps;
constexpr int partOnStart = StepVoiceSnapshot::numIds + steps;                 // 240
constexpr int partConnectStart = partOnStart + steps * M5816Snapshot::numParts;  // 304
constexpr int floatFamiliesStart = partConnectStart + steps * M5816Snapshot::numJoins;   // 352
} // namespace

void M5816Snapshot::resetToDefaults() noexcept
{
    resetVoiceToDefaults();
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

M5816Params::M5816Params()
    : SeqStateParams ("M5816_Snapshot")
{
    resetToDefaults();

    // The part switches and joins have no default property.
    StepVoiceSnapshot::addVoiceDefaults (defaultTree, "m5816");
    SeqStateStore::addFamilyDefaults (defaultTree, "m5816_sld", 0.0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "m5816_skip", 0.0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "m5816_on", 1.0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "m5816_prob", 1.0, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "m5816_scount", 3.0, 0, false);
}

void M5816Params::buildIds()
{
    ids.clear();
    StepVoiceSnapshot::addVoiceIds (ids, "m5816");
    ids.addStepIds ("m5816_scount");
    ids.addPartIds ("m5816_step", "_subonoff", M5816Snapshot::numParts);
    ids.addPartIds ("m5816_step", "_subconnect", M5816Snapshot::numJoins);

    for (const auto* base : { "m5816_sld", "m5816_skip", "m5816_on", "m5816_prob" })
        ids.addStepIds (base);

    jassert (ids.size() == numIds);
}

void M5816Params::store (int position, float value, M5816Snapshot& s) noexcept
{
    if (position < StepVoiceSnapshot::numIds)
    {
        s.storeVoice (position, value);
    }
    else if (position < partOnStart)
    {
        s.stepCount[(size_t) (position - StepVoiceSnapshot::numIds)].exchange (SeqStateStore::toInt (value));
    }
    else if (position < partConnectStart)
    {
        const int offset = position - partOnStart;
        s.partOn[(size_t) (offset / M5816Snapshot::numParts)][(size_t) (offset % M5816Snapshot::numParts)]
            .exchange (SeqStateStore::toBool (value));
    }
    else if (position < floatFamiliesStart)
    {
        const int offset = position - partConnectStart;
        s.partConnect[(size_t) (offset / M5816Snapshot::numJoins)][(size_t) (offset % M5816Snapshot::numJoins)]
            .exchange (SeqStateStore::toBool (value));
    }
    else
    {
        const int offset = position - floatFamiliesStart;
        StepFlags<float>* const families[] = { &s.slide, &s.skip, &s.on, &s.probability };
        (*families[offset / steps])[(size_t) (offset % steps)].exchange (value);
    }
}
