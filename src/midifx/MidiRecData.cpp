/*
 * Binds the recorder's bar count as its one parameter, using static shared tables.
 */
#include "midifx/MidiRecData.h"

void MidiRecData::initialise()
{
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [this]
    {
        bindings.add ("record_leng", ParamBinding::integer (recordLength));
    });
}
