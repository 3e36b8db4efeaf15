#include "midifx/MidiRecData.h"

void MidiRecData::initialise()
{
    bindings.clear();
    bindings.add ("record_leng", ParamBinding::integer (recordLength));
}
