#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginSettingState;

/** Lets the user pick the preset folder with the system's folder chooser; the settings take and
    save the folder when one is picked, and a failed save is told at anchor. The chooser is
    asynchronous (plug-ins have no modal loops); settings deleted while it is open are not
    touched. [message thread] */
class PresetFolderChooser
{
public:
    void choosePresetFolder (PluginSettingState& settings, juce::Component& anchor);

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
