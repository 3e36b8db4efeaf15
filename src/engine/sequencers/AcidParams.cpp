#include "engine/sequencers/AcidParams.h"

namespace
{
// The modulated families in list order; the "seq_on" block writes the on flags with its values
// and the probability with its slots.
constexpr const char* modulatedBases[] = { "seq_pitch", "seq_oct", "seq_acc", "seq_sld", "seq_on" };
constexpr int slotsPerStep = 2;
constexpr int familyIds = SeqStateStore::familySize (slotsPerStep);   // 80
constexpr int onFamily = 4;
constexpr int probabilityStart = 5 * familyIds;                       // 400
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

    for (const auto* base : modulatedBases)
        SeqStateStore::addFamilyDefaults (defaultTree, base, 0.0, slotsPerStep, true);

    SeqStateStore::addFamilyDefaults (defaultTree, "seq_on", true, 0, false);
    SeqStateStore::addFamilyDefaults (defaultTree, "seq_prob", 1.0, 0, false);
}

void AcidParams::buildIds()
{
    ids.clear();

    for (const auto* base : modulatedBases)
        ids.addModulatedFamily (base, slotsPerStep);

    ids.addStepIds ("seq_prob");
    jassert (ids.size() == numIds);
}

void AcidParams::store (int position, float value, AcidSnapshot& s) noexcept
{
    if (position >= probabilityStart)
    {
        s.probability[(size_t) (position - probabilityStart)].value.exchange (value);
        return;
    }

    const int family = position / familyIds;
    const int offset = position % familyIds;

    if (family == onFamily)
    {
        if (offset < SeqStateStore::numSteps)
            s.on[(size_t) offset].exchange (SeqStateStore::toBool (value));
        else
            SeqStateStore::storeSlot (s.probability, offset - SeqStateStore::numSteps, slotsPerStep, value);

        return;
    }

    StepValues* const families[] = { &s.pitch, &s.octave, &s.accent, &s.slide };
    SeqStateStore::storeInFamily (*families[family], offset, slotsPerStep, value);
}
