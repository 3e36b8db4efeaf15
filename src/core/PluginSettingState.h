#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "core/KovaMidiLearnHandler.h"

/** What outlives a project: settings file, preset folders, window size, MIDI-map base notes.
    [message thread] */
class PluginSettingState : public KovaMidiLearnHandler
{
public:
    PluginSettingState();
    ~PluginSettingState() override = default;

    int colorMode = 1;
    juce::ValueTree midiMapStateTree;
};
