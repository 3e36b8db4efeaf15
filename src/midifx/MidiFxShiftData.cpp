#include "midifx/MidiFxShiftData.h"

#include "common/ParamStores.h"

void MidiFxShiftData::initialiseShift (const juce::StringArray& extraIds)
{
    juce::StringArray ids { prefix + "_onoff" };
    ids.addArray (groupIds (prefix));
    ids.addArray (extraIds);
    resetIdsAndTree (ids, juce::Identifier (MidiFxUnitInfo::treeType (type)));
}

void MidiFxShiftData::setParameter (const juce::String& id, float value)
{
    const auto index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: ParamStores::storeSwitch (on, value); return;
        case 1: ParamStores::storeFloat (amount, value); return;
        case 2: ParamStores::storeInt (modSource1, value); break;
        case 3: ParamStores::storeInt (modSource2, value); break;
        case 4: ParamStores::storeFloat (modDepth1, value); break;
        case 5: ParamStores::storeFloat (modDepth2, value); break;
        default:
            if (index >= numSharedIds)
                setExtraParameter (index - numSharedIds, value);

            return;
    }

    updateModActiveFlags (0);
}

void MidiFxShiftData::updateModActiveFlags (int group)
{
    if (group == 0)
        modActive.exchange (isModActive (modSource1.load(), modDepth1.load(), modSource2.load(), modDepth2.load()));
}

void MidiFxShiftData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeDouble (prefix, amount.load());
    writeInt (prefix + "_modsrc1", modSource1.load());
    writeDouble (prefix + "_moddep1", modDepth1.load());
    writeInt (prefix + "_modsrc2", modSource2.load());
    writeDouble (prefix + "_moddep2", modDepth2.load());
}
