/*
 * Binds three modulatable values and twelve key switches to parameter ids and saves them to the
 * state tree. The group number links an id in chanceGroupIds with the field groupAt returns, both
 * when binding and when refreshing flags.
 */
#include "midifx/MidiFxNoteChanceData.h"

// Must keep the order of Group: initialise pairs entry g with groupAt (g), so swapping two entries
// would bind their ids to each other's fields.
static constexpr const char* chanceGroupIds[] = { "fx_chance_ch", "fx_chance_tarhi", "fx_chance_tarlo" };
static constexpr int numChanceGroups = 3;

MidiFxNoteChanceData::MidiFxNoteChanceData()
{
    for (auto& k : tarKey)
        k.store (true);
}

void MidiFxNoteChanceData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Chance) };

    resetTree (treeType);

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("fx_chance_onoff", ParamBinding::toggle (on));

        for (int g = 0; g < numChanceGroups; ++g)
            bindGroup (chanceGroupIds[g], groupAt (g));

        // fx_chance_tarkey1 binds tarKey[0], which is C, and fx_chance_tarkey12 binds B. All
        // twelve raise the same flag, so it tells that some key was stored, not which one.
        for (int k = 1; k <= numKeys; ++k)
            bindings.add ("fx_chance_tarkey" + juce::String (k), ParamBinding::toggle (tarKey[(size_t) k - 1]).raising (keysChanged));
    });
}

// Unknown numbers fall to ch, so the range is checked before the call.
ModulatableValue& MidiFxNoteChanceData::groupAt (int group) noexcept
{
    switch (group)
    {
        case tarHiGroup: return tarHi;
        case tarLoGroup: return tarLo;
        default: return ch;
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

    for (const auto* id : chanceGroupIds)
        writeBound (id);

    for (int slot = 1; slot <= ModulatableValue::numSlots; ++slot)
        for (const auto* id : chanceGroupIds)
            writeSlot (id, slot);

    for (int k = 1; k <= numKeys; ++k)
        writeBound ("fx_chance_tarkey" + juce::String (k));
}
