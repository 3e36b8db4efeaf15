#include "common/MidiTriggerSettings.h"

void MidiTriggerSettings::buildIds()
{
    ids.clear();
    ids.add ("miditrig_onoff");
    ids.add ("miditrig_mode");
}

bool MidiTriggerSettings::setParameterIfOwned (const juce::String& id, float value)
{
    if (! ids.contains (id))
        return false;

    setParameter (id, value);
    return true;
}

void MidiTriggerSettings::setParameter (const juce::String& id, float value)
{
    switch (ids.indexOf (id))
    {
        case 0:  on.exchange (value > 0.5f); break;
        case 1:  mode.exchange ((int) value); break;
        default: break;
    }
}
