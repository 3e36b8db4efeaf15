/*
 * Builds the transpose model on the shared shift ids, then binds its own switch.
 */
#include "midifx/MidiFxTranspData.h"

void MidiFxTranspData::initialise()
{
    initialiseShift();

    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindShift();
        bindings.add ("fx_tp_midictrl", ParamBinding::toggle (midiCtrl));
    });
}
