#include "engine/sequencers/SeqStateParams.h"

#include <cmath>
#include <limits>

//==============================================================================
void SeqStateIdList::clear()
{
    ids.clear();
    positions.clear();
}

void SeqStateIdList::add (const juce::String& id)
{
    jassert (! positions.contains (id));
    ids.add (id);
    positions.set (id, ids.size());
}

void SeqStateIdList::addStepIds (const juce::String& base)
{
    for (int n = 1; n <= SeqStateStore::numSteps; ++n)
        add (base + juce::String (n));
}

void SeqStateIdList::addSlotIds (const juce::String& base, int slots)
{
    for (const auto* kind : { "_modsrc", "_moddep" })
        for (int n = 1; n <= SeqStateStore::numSteps; ++n)
            for (int m = 1; m <= slots; ++m)
                add (base + juce::String (n) + kind + juce::String (m));
}

void SeqStateIdList::addModulatedFamily (const juce::String& base, int slots)
{
    addStepIds (base);
    addSlotIds (base, slots);
}

void SeqStateIdList::addPartIds (const juce::String& prefix, const juce::String& suffix, int parts)
{
    for (int n = 1; n <= SeqStateStore::numSteps; ++n)
        for (int m = 1; m <= parts; ++m)
            add (prefix + juce::String (n) + suffix + juce::String (m));
}

int SeqStateIdList::indexOf (const juce::String& id) const noexcept
{
    return positions[id] - 1;
}

//==============================================================================
int SeqStateStore::toInt (float value) noexcept
{
    if (std::isnan (value))
        return 0;

    // The float nearest below INT_MAX is 2^31 - 128; anything beyond would overflow the conversion.
    constexpr auto limit = 2147483520.0f;
    return (int) juce::jlimit (-limit, limit, value);
}

void SeqStateStore::storeInFamily (StepValues& family, int offset, int slots, float value) noexcept
{
    jassert (juce::isPositiveAndBelow (offset, familySize (slots)));

    if (offset < numSteps)
        family[(size_t) offset].value.exchange (value);
    else
        storeSlot (family, offset - numSteps, slots, value);
}

void SeqStateStore::storeSlot (StepValues& family, int offset, int slots, float value) noexcept
{
    jassert (slots >= 1 && slots <= ModulatableValue::numSlots);
    jassert (juce::isPositiveAndBelow (offset, 2 * numSteps * slots));

    const bool isDepth = offset >= numSteps * slots;
    const int within = isDepth ? offset - numSteps * slots : offset;
    auto& target = family[(size_t) juce::jlimit (0, numSteps - 1, within / slots)];
    const int slot = within % slots;

    if (isDepth)
        target.setDepth (slot, value, value);
    else
        target.setSource (slot, toInt (value));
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

void StepVoiceSnapshot::storeVoice (int position, float value) noexcept
{
    constexpr int pitchIds = SeqStateStore::familySize (2);
    constexpr int oneSlotIds = SeqStateStore::familySize (1);
    jassert (juce::isPositiveAndBelow (position, numIds));

    if (position < pitchIds)
    {
        SeqStateStore::storeInFamily (pitch, position, 2, value);
        return;
    }

    const int rest = position - pitchIds;
    StepValues* const oneSlotFamilies[] = { &octave, &velocity, &gate };
    SeqStateStore::storeInFamily (*oneSlotFamilies[juce::jlimit (0, 2, rest / oneSlotIds)], rest % oneSlotIds, 1, value);
}

void StepVoiceSnapshot::addVoiceIds (SeqStateIdList& ids, const juce::String& prefix)
{
    ids.addModulatedFamily (prefix + "_pitch", 2);

    for (const auto* family : { "_oct", "_velo", "_gate" })
        ids.addModulatedFamily (prefix + family, 1);
}

void StepVoiceSnapshot::addVoiceDefaults (juce::ValueTree& tree, const juce::String& prefix)
{
    SeqStateStore::addFamilyDefaults (tree, prefix + "_pitch", 0.0, 2, true);
    SeqStateStore::addFamilyDefaults (tree, prefix + "_oct", 0.0, 1, true);
    SeqStateStore::addFamilyDefaults (tree, prefix + "_velo", 0.63, 1, true);
    SeqStateStore::addFamilyDefaults (tree, prefix + "_gate", 0.5, 1, true);
}
