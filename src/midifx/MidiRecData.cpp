#include "midifx/MidiRecData.h"

#include "common/ParamStores.h"

void MidiRecData::initialise()
{
    parameterIds.clear();
    parameterIds.add ("record_leng");
}

void MidiRecData::setParameter (const juce::String& id, float value)
{
    if (parameterIds.indexOf (id) == 0)
        ParamStores::storeInt (recordLength, value);
}
