#include "midifx/MidiFxShiftData.h"

void MidiFxShiftData::initialiseShift()
{
    resetBindingsAndTree (juce::Identifier (MidiFxUnitInfo::treeType (type)));
    bindings.add (prefix + "_onoff", ParamBinding::toggle (on));
    bindGroup (prefix, shift);
}

void MidiFxShiftData::updateModActiveFlags (int group)
{
    if (group == 0)
        shift.updateModActive();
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
