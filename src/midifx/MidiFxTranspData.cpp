#include "midifx/MidiFxTranspData.h"

void MidiFxTranspData::initialise()
{
    initialiseShift();
    bindings.add ("fx_tp_midictrl", ParamBinding::toggle (midiCtrl));
}
