#include "midifx/MidiFxDataModelBase.h"

#include "common/ModulatableValue.h"
#include "common/ParamStores.h"

bool MidiFxDataModelBase::setParameterIfOwned (const juce::String& id, float value)
{
    if (! parameterIds.contains (id))
        return false;

    setParameter (id, value);
    return true;
}

void MidiFxDataModelBase::updateModActiveFlags (int) {}

void MidiFxDataModelBase::writeToTree() {}

void MidiFxDataModelBase::resetIdsAndTree (const juce::StringArray& ids, const juce::Identifier& treeType)
{
    parameterIds.clear();
    parameterIds.addArray (ids);
    stateTree = juce::ValueTree (treeType);
}

void MidiFxDataModelBase::writeDouble (const juce::String& name, float v)
{
    stateTree.setProperty (juce::Identifier (name), (double) v, nullptr);
}

void MidiFxDataModelBase::writeInt (const juce::String& name, int v)
{
    stateTree.setProperty (juce::Identifier (name), v, nullptr);
}

void MidiFxDataModelBase::writeBool (const juce::String& name, bool v)
{
    stateTree.setProperty (juce::Identifier (name), v, nullptr);
}

juce::StringArray MidiFxDataModelBase::groupIds (const juce::String& base)
{
    return { base, base + "_modsrc1", base + "_modsrc2", base + "_moddep1", base + "_moddep2" };
}

bool MidiFxDataModelBase::storeGroupField (ModulatableValue& group, int offset, float value) noexcept
{
    switch (offset)
    {
        case 0: ParamStores::storeFloat (group.value, value); return false;
        case 1: group.source[0].exchange (ParamStores::truncateToInt (value)); return true;
        case 2: group.source[1].exchange (ParamStores::truncateToInt (value)); return true;
        case 3: group.rawDepth[0].exchange (value); group.depth[0].exchange (value); return true;
        case 4: group.rawDepth[1].exchange (value); group.depth[1].exchange (value); return true;
        default: return false;
    }
}

void MidiFxDataModelBase::writeGroupSlot (const juce::String& name, const ModulatableValue& group, int slot)
{
    const auto s = (size_t) juce::jlimit (0, 1, slot);
    const auto number = juce::String (slot + 1);

    writeInt (name + "_modsrc" + number, group.source[s].load());
    writeDouble (name + "_moddep" + number, group.depth[s].load());
}
