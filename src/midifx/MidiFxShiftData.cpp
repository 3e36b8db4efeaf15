/*
 * Binds, refreshes and stores the on switch and shift amount that the derived effect models share.
 */
#include "midifx/MidiFxShiftData.h"

void MidiFxShiftData::initialiseShift()
{
    resetTree (juce::Identifier (MidiFxUnitInfo::treeType (type)));
}

void MidiFxShiftData::bindShift()
{
    bindings.add (prefix + "_onoff", ParamBinding::toggle (on));
    bindGroup (prefix, shift);
}

void MidiFxShiftData::updateModActiveFlags (int group)
{
    // Group 0 is the only modulation group here; other numbers do nothing.
    if (group == 0)
        shift.updateModActive();
}

void MidiFxShiftData::writeToTree()
{
    if (! stateTree.isValid())
        return;

    writeBound (prefix);
    writeSlot (prefix, 1);
    writeSlot (prefix, 2);
}
