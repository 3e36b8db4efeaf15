#pragma once

#include <juce_core/juce_core.h>

#include <lv2/ui/ui.h>

/** The built LV2 plug-in's UI, shown as an LV2 host shows it: instantiated through the UI
    descriptor its binary exports, with instance access to a running plug-in, embedded in a
    parent X window of the host's and given idle calls by the host's GUI thread, which is the
    thread it is made on. [the host's GUI thread] */
class Lv2UiHost
{
public:
    Lv2UiHost (void* pluginInstance, void* parentWindow);
    ~Lv2UiHost();

    /** Why the UI could not be shown; empty when it was. */
    juce::String getError() const { return error; }

    /** One idle call, as a host makes some every 30 ms while the UI is shown. */
    void idle();

private:
    static int resize (LV2UI_Feature_Handle, int, int) { return 0; }

    // The UI keeps the feature and calls it whenever its size changes.
    LV2UI_Resize resizeFeature { this, &Lv2UiHost::resize };
    juce::DynamicLibrary library;
    const LV2UI_Descriptor* descriptor = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    LV2UI_Handle handle = nullptr;
    LV2UI_Widget widget = nullptr;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (Lv2UiHost)
};
