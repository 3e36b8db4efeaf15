/*
 * Stores a shift amount and two modulation slots by the position of their id in a list, keeps
 * modActive in step with the slots and saves the values to the state tree.
 */
#include "midifx/MidiFxOctData.h"

#include "modulation/ParamStores.h"

void MidiFxOctData::initialise()
{
    static const juce::Identifier treeType { MidiFxUnitInfo::treeType (MidiFxUnitType::Octave) };

    // The case numbers in setParameter are positions in this list: fx_oct_moddep1 is 4. Moving or
    // inserting an id means renumbering the cases.
    resetIdsAndTree ({ "fx_oct_onoff", "fx_oct", "fx_oct_modsrc1", "fx_oct_modsrc2", "fx_oct_moddep1", "fx_oct_moddep2" },
                     treeType);
}

void MidiFxOctData::setParameter (const juce::String& id, float value)
{
    // indexOf gives -1 for an unknown id, which ends in the default and changes nothing.
    switch (parameterIds.indexOf (id))
    {
        case 0: ParamStores::storeSwitch (on, value); return;
        case 1: ParamStores::storeFloat (amount, value); return;
        case 2: ParamStores::storeInt (modSource1, value); break;
        case 3: ParamStores::storeInt (modSource2, value); break;
        case 4: ParamStores::storeFloat (modDepth1, value); break;
        case 5: ParamStores::storeFloat (modDepth2, value); break;
        default: return;
    }

    // Reached only after a source or depth was stored, since the flag depends on those four fields
    // and not on the switch or the amount.
    updateModActiveFlags (0);
}

void MidiFxOctData::updateModActiveFlags (int group)
{
    if (group == 0)
        modActive.exchange (isModActive (modSource1.load(), modDepth1.load(), modSource2.load(), modDepth2.load()));
}

void MidiFxOctData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeDouble ("fx_oct", amount.load());

    writeInt ("fx_oct_modsrc1", modSource1.load());
    writeDouble ("fx_oct_moddep1", modDepth1.load());
    writeInt ("fx_oct_modsrc2", modSource2.load());
    writeDouble ("fx_oct_moddep2", modDepth2.load());
}
