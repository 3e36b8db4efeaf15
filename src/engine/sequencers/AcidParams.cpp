/*
 * Gives the Acid snapshot its default values and connects the "seq_" parameter ids to its fields.
 * The defaults exist twice, as atomics set by resetToDefaults and as properties of a tree shared
 * by the whole process, so a changed default has to be changed in both. buildIds describes each
 * binding against the prototype snapshot.
 */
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

namespace
{
    /** The defaults of every AcidParams, filled once per process. */
    const juce::ValueTree& defaultTreeOfAcid()
    {
        return SeqStateStore::sharedDefaults ([] (juce::ValueTree& tree)
        {
            for (const auto* base : { "seq_pitch", "seq_oct", "seq_acc", "seq_sld", "seq_on" })
                SeqStateStore::addFamilyDefaults (tree, base, 0.0, slotsPerStep, true);

            // Must follow the loop above: "seq_on" went through it to get its slot entries, and
            // the value 0 it received there is replaced by true here.
            SeqStateStore::addFamilyDefaults (tree, "seq_on", true, 0, false);
            SeqStateStore::addFamilyDefaults (tree, "seq_prob", 1.0, 0, false);
        });
    }
}

AcidParams::AcidParams()
    : SeqStateParams ("Acid_Snapshot", defaultTreeOfAcid())
{
    resetToDefaults();
}

void AcidParams::buildIds()
{
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        auto& s = prototype();

        SeqStateStore::bindModulatedFamily (bindings, "seq_pitch", s.pitch, slotsPerStep, &s);
        SeqStateStore::bindModulatedFamily (bindings, "seq_oct", s.octave, slotsPerStep, &s);
        SeqStateStore::bindModulatedFamily (bindings, "seq_acc", s.accent, slotsPerStep, &s);
        SeqStateStore::bindModulatedFamily (bindings, "seq_sld", s.slide, slotsPerStep, &s);

        // The "seq_on" block writes the on flags with its values and the probability with its slots.
        SeqStateStore::bindSteps (bindings, "seq_on", &s, [&s] (size_t step) { return ParamBinding::toggle (s.on[step]); });
        SeqStateStore::bindSlots (bindings, "seq_on", s.probability, slotsPerStep, &s);
        SeqStateStore::bindSteps (bindings, "seq_prob", &s, [&s] (size_t step) { return ParamBinding::value (s.probability[step]); });
    });

    // Per step, four families and "seq_on" take five ids each (a value, two sources, two depths)
    // and "seq_prob" takes one: 16 x 26 = 416.
    jassert (bindings.size() == numIds);
}
