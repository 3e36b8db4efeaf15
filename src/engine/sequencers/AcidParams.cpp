#include "engine/sequencers/AcidParams.h"

namespace
{
constexpr int slotsPerStep = 2;
} // namespace

void AcidSnapshot::resetToDefaults() noexcept
{
    for (auto* family : { &pitch, &octave, &accent, &slide })
        SeqStateStore::resetAll (*family, 0.0f);

    SeqStateStore::resetAll (on, true);
    SeqStateStore::resetAll (probability, 1.0f);
}

AcidParams::AcidParams()
    : SeqStateParams ("Acid_Snapshot")
{
    resetToDefaults();

    for (const auto* base : { "seq_pitch", "seq_oct", "seq_acc", "seq_sld", "seq_on" })
        SeqStateStore::addFamilyDefaults (defaultTree, base, 0.0, slotsPerStep, true);

    SeqStateStore::addFamilyDefaults (defaultTree, "seq_on", true, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "seq_prob", 1.0, 0, false);
}

void AcidParams::buildIds()
{
    auto& s = prototype();
    bindings.clear();

    SeqStateStore::bindModulatedFamily (bindings, "seq_pitch", s.pitch, slotsPerStep, &s);
    SeqStateStore::bindModulatedFamily (bindings, "seq_oct", s.octave, slotsPerStep, &s);
    SeqStateStore::bindModulatedFamily (bindings, "seq_acc", s.accent, slotsPerStep, &s);
    SeqStateStore::bindModulatedFamily (bindings, "seq_sld", s.slide, slotsPerStep, &s);

    // The "seq_on" block writes the on flags with its values and the probability with its slots.
    SeqStateStore::bindSteps (bindings, "seq_on", &s, [&s] (size_t step) { return ParamBinding::toggle (s.on[step]); });
    SeqStateStore::bindSlots (bindings, "seq_on", s.probability, slotsPerStep, &s);
    SeqStateStore::bindSteps (bindings, "seq_prob", &s, [&s] (size_t step) { return ParamBinding::value (s.probability[step]); });

    jassert (bindings.size() == numIds);
}
