#pragma once

#include <juce_core/juce_core.h>

#include <lv2/state/state.h>

#include <memory>
#include <string>

/** The built LV2 plug-in instantiated as an LV2 host does, through the descriptor its binary
    exports, to reach what JUCE's LV2 hosting hides: the status with which the plug-in's state
    interface answers a restore. One instance for the object's lifetime. [message thread] */
class Lv2StateInterface
{
public:
    Lv2StateInterface();
    ~Lv2StateInterface();

    /** Why the plug-in could not be loaded or instantiated; empty when it was. */
    juce::String getError() const { return error; }

    /** The state string the plug-in stores, without its terminating zero; empty on failure. */
    std::string save();

    /** The status with which the plug-in's save answers, and in stateString what it stored
        (empty when it stored nothing). */
    LV2_State_Status save (std::string& stateString);

    /** Hands the plug-in's restore the state string, as a host hands back what the plug-in stored:
        the text and its terminating zero. */
    LV2_State_Status restore (const std::string& stateString);

private:
    struct Plugin;

    std::unique_ptr<Plugin> plugin;
    juce::String error;
};
