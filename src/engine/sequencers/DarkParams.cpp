#include "engine/sequencers/DarkParams.h"

namespace
{
constexpr int steps = SeqStateStore::numSteps;
constexpr int slotsPerStep = 2;
constexpr int stateStart = SeqStateStore::familySize (slotsPerStep);   // 80
constexpr int modeStart = stateStart + steps;                          // 96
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

    for (int i = 0; i < steps; ++i)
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
    ids.clear();
    ids.addModulatedFamily ("darkseq_pitch", slotsPerStep);
    ids.addStepIds ("darkseq_buttona");
    ids.addStepIds ("darkseq_buttonb");
    jassert (ids.size() == numIds);
}

void DarkParams::store (int position, float value, DarkSnapshot& s) noexcept
{
    if (position < stateStart)
    {
        SeqStateStore::storeInFamily (s.pitch, position, slotsPerStep, value);
    }
    else if (position < modeStart)
    {
        s.state[(size_t) (position - stateStart)].exchange (SeqStateStore::toInt (value));
    }
    else
    {
        s.mode[(size_t) (position - modeStart)].exchange (SeqStateStore::toInt (value));
        s.updateJumpsAndStop();
    }
}
