#include "midifx/MidiFxTranspData.h"

#include "modulation/ParamStores.h"

void MidiFxTranspData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Transpose) };

    resetIdsAndTree ({ "fx_tp_onoff", "fx_tp", "fx_tp_modsrc1", "fx_tp_modsrc2", "fx_tp_moddep1", "fx_tp_moddep2",
                       "fx_tp_midictrl" },
                     treeType);
}

void MidiFxTranspData::setParameter (const juce::String& id, float value)
{
    switch (parameterIds.indexOf (id))
    {
        case 0: ParamStores::storeSwitch (on, value); return;
        case 1: ParamStores::storeFloat (amount, value); return;
        case 2: ParamStores::storeInt (modSource1, value); break;
        case 3: ParamStores::storeInt (modSource2, value); break;
        case 4: ParamStores::storeFloat (modDepth1, value); break;
        case 5: ParamStores::storeFloat (modDepth2, value); break;
        case 6: ParamStores::storeSwitch (midiCtrl, value); return;
        default: return;
    }

    updateModActiveFlags (0);
}

void MidiFxTranspData::updateModActiveFlags (int group)
{
    if (group == 0)
        modActive.exchange (isModActive (modSource1.load(), modDepth1.load(), modSource2.load(), modDepth2.load()));
}

void MidiFxTranspData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeDouble ("fx_tp", amount.load());

    writeInt ("fx_tp_modsrc1", modSource1.load());
    writeDouble ("fx_tp_moddep1", modDepth1.load());
    writeInt ("fx_tp_modsrc2", modSource2.load());
    writeDouble ("fx_tp_moddep2", modDepth2.load());
}
