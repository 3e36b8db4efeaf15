/*
 * Builds the parameter ids of per-step value families, ties each id to a field of one prototype
 * snapshot, and writes default properties for the same families into a tree. A voice is four such
 * families, with two modulation slots for pitch and one for each of the others. Binding and
 * defaults spell out the id suffixes and slot counts separately, so a change to either has to be
 * made on both sides. A reset writes snapshot fields only and leaves the tree alone.
 */
#include "engine/sequencers/SeqStateParams.h"

//==============================================================================
void SeqStateStore::bindSlots (ParamBindings& bindings, const juce::String& base, StepValues& family, int slots, const void* prototype)
{
    jassert (slots >= 1 && slots <= ModulatableValue::numSlots);

    // This outer loop puts the sources of all sixteen steps before the first depth. With two slots
    // that gives 32 sources and then 32 depths, which together with the 16 values make familySize
    // (2) = 80.
    for (const auto isDepth : { false, true })
    {
        for (int n = 1; n <= numSteps; ++n)
        {
            auto& step = family[(size_t) n - 1];

            for (int m = 1; m <= slots; ++m)
            {
                const auto binding = isDepth ? ParamBinding::depth (step, m - 1) : ParamBinding::source (step, m - 1);
                bindings.add (base + juce::String (n) + (isDepth ? "_moddep" : "_modsrc") + juce::String (m),
                              binding.inSnapshot (prototype));
            }
        }
    }
}

void SeqStateStore::bindModulatedFamily (ParamBindings& bindings, const juce::String& base, StepValues& family, int slots, const void* prototype)
{
    bindSteps (bindings, base, prototype, [&family] (size_t step) { return ParamBinding::value (family[step]); });
    bindSlots (bindings, base, family, slots, prototype);
}

void SeqStateStore::resetAll (StepValues& family, float defaultValue) noexcept
{
    for (auto& v : family)
        v.resetTo (defaultValue);
}

void SeqStateStore::addFamilyDefaults (juce::ValueTree& tree, const juce::String& base, const juce::var& defaultValue,
                                       int slots, bool withModActive)
{
    for (int n = 1; n <= numSteps; ++n)
    {
        const juce::String step (n);
        tree.setProperty (base + step, defaultValue, nullptr);

        // Depends on its own flag, not on slots. The step number comes last here, whereas the slot
        // ids carry it in the middle, and bindModulatedFamily binds no id for this property.
        if (withModActive)
            tree.setProperty (base + "_modactivestate" + step, 0.0, nullptr);

        for (int m = 1; m <= slots; ++m)
        {
            tree.setProperty (base + step + "_modsrc" + juce::String (m), 0.0, nullptr);
            tree.setProperty (base + step + "_moddep" + juce::String (m), 0.0, nullptr);
        }
    }
}

//==============================================================================
void StepVoiceSnapshot::resetVoiceToDefaults() noexcept
{
    SeqStateStore::resetAll (pitch, 0.0f);
    SeqStateStore::resetAll (octave, 0.0f);
    SeqStateStore::resetAll (velocity, defaultVelocity);
    SeqStateStore::resetAll (gate, defaultGate);
}

void StepVoiceSnapshot::bindVoice (ParamBindings& bindings, const juce::String& prefix, const void* prototype)
{
    SeqStateStore::bindModulatedFamily (bindings, prefix + "_pitch", pitch, 2, prototype);
    SeqStateStore::bindModulatedFamily (bindings, prefix + "_oct", octave, 1, prototype);
    SeqStateStore::bindModulatedFamily (bindings, prefix + "_velo", velocity, 1, prototype);
    SeqStateStore::bindModulatedFamily (bindings, prefix + "_gate", gate, 1, prototype);
}

void StepVoiceSnapshot::addVoiceDefaults (juce::ValueTree& tree, const juce::String& prefix)
{
    SeqStateStore::addFamilyDefaults (tree, prefix + "_pitch", 0.0, 2, true);
    SeqStateStore::addFamilyDefaults (tree, prefix + "_oct", 0.0, 1, true);
    // 0.63 here and 0.5 below repeat defaultVelocity and defaultGate; change them together, or the
    // tree and a reset snapshot will disagree.
    SeqStateStore::addFamilyDefaults (tree, prefix + "_velo", 0.63, 1, true);
    SeqStateStore::addFamilyDefaults (tree, prefix + "_gate", 0.5, 1, true);
}
