/*
 * Binds two parameter ids to the on flag and the mode, so that a value arriving under an id lands
 * in its field; triggerNote gets no id here.
 */
#include "common/MidiTriggerSettings.h"

void MidiTriggerSettings::buildIds()
{
    static ParamBindings::SharedTables<1> tables;

    bindings.buildShared (tables, 0, *this, [&]
    {
        bindings.add ("miditrig_onoff", ParamBinding::toggle (on));
        bindings.add ("miditrig_mode", ParamBinding::integer (mode));
    });
}

bool MidiTriggerSettings::setParameterIfOwned (const juce::String& id, float value)
{
    return bindings.storeIfOwned (id, value);
}

void MidiTriggerSettings::setParameter (const juce::String& id, float value)
{
    bindings.storeIfOwned (id, value);
}
