#include "midifx/MidiFxNoteChanceData.h"

#include "common/ParamStores.h"

static constexpr const char* chanceGroupIds[] = { "fx_chance_ch", "fx_chance_tarhi", "fx_chance_tarlo" };
static constexpr int numChanceGroups = 3;
static constexpr int firstKeyIndex = 1 + numChanceGroups * 5;

MidiFxNoteChanceData::MidiFxNoteChanceData()
{
    for (auto& k : tarKey)
        k.store (true);
}

void MidiFxNoteChanceData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Chance) };

    juce::StringArray ids { "fx_chance_onoff" };

    for (auto* name : chanceGroupIds)
        ids.addArray (groupIds (name));

    for (int k = 1; k <= numKeys; ++k)
        ids.add ("fx_chance_tarkey" + juce::String (k));

    resetIdsAndTree (ids, treeType);
}

ModulatableValue& MidiFxNoteChanceData::groupAt (int group) noexcept
{
    switch (group)
    {
        case tarHiGroup: return tarHi;
        case tarLoGroup: return tarLo;
        default: return ch;
    }
}

void MidiFxNoteChanceData::setParameter (const juce::String& id, float value)
{
    static_assert (firstKeyIndex == 1 + numChanceGroups * groupIdCount);

    const auto index = parameterIds.indexOf (id);

    if (index == 0)
    {
        ParamStores::storeSwitch (on, value);
    }
    else if (index >= 1 && index < firstKeyIndex)
    {
        const auto group = (index - 1) / groupIdCount;

        if (storeGroupField (groupAt (group), (index - 1) % groupIdCount, value))
            updateModActiveFlags (group);
    }
    else if (index >= firstKeyIndex && index < firstKeyIndex + numKeys)
    {
        ParamStores::storeSwitch (tarKey[(size_t) (index - firstKeyIndex)], value);
        keysChanged.exchange (true);
    }
}

void MidiFxNoteChanceData::updateModActiveFlags (int group)
{
    if (group >= 0 && group < numChanceGroups)
        groupAt (group).updateModActive();
}

void MidiFxNoteChanceData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    for (int g = 0; g < numChanceGroups; ++g)
        writeDouble (chanceGroupIds[g], groupAt (g).value.load());

    for (int slot = 0; slot < 2; ++slot)
        for (int g = 0; g < numChanceGroups; ++g)
            writeGroupSlot (chanceGroupIds[g], groupAt (g), slot);

    for (int k = 0; k < numKeys; ++k)
        writeBool ("fx_chance_tarkey" + juce::String (k + 1), tarKey[(size_t) k].load());
}
