#include "midifx/MidiFxTranspData.h"

#include "common/ParamStores.h"

void MidiFxTranspData::setExtraParameter (int index, float value)
{
    if (index == 0)
        ParamStores::storeSwitch (midiCtrl, value);
}
