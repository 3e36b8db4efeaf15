/*
 * Loads the one LV2 binary in the bundle and embeds its UI in the parent window. The constructor
 * goes through library, descriptor and instantiation in turn, and the first step that fails leaves
 * its reason in error and handle null, which turns idle and the destructor's cleanup into no-ops.
 */
#include "Lv2UiHost.h"

#include "PluginExpectations.h"

#include <lv2/instance-access/instance-access.h>

Lv2UiHost::Lv2UiHost (void* pluginInstance, void* parentWindow)
{
    // Anything but exactly one binary is an error, so a bundle with two is refused rather than one
    // being picked.
    const auto binaries = juce::File (KOVA_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.so");

    if (binaries.size() != 1 || ! library.open (binaries.getFirst().getFullPathName()))
    {
        error = "cannot load the LV2 binary in " KOVA_LV2_BUNDLE;
        return;
    }

    using DescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);
    const auto describe = reinterpret_cast<DescriptorFunction> (library.getFunction ("lv2ui_descriptor"));
    descriptor = describe != nullptr ? describe (0) : nullptr;

    if (descriptor == nullptr)
    {
        error = "the LV2 binary describes no UI";
        return;
    }

    const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, pluginInstance };
    const LV2_Feature parent { LV2_UI__parent, parentWindow };
    const LV2_Feature resizing { LV2_UI__resize, &resizeFeature };
    const LV2_Feature* features[] { &instanceAccess, &parent, &resizing, nullptr };

    // LV2 hands over a bundle path with its trailing separator, which getFullPathName leaves off.
    const auto bundlePath = juce::File (KOVA_LV2_BUNDLE).getFullPathName() + "/";
    handle = descriptor->instantiate (descriptor, KovaExpected::lv2Uri, bundlePath.toRawUTF8(),
                                      [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
                                      this, &widget, features);

    if (handle == nullptr)
    {
        error = "the LV2 UI did not instantiate";
        return;
    }

    // Both extension_data and the idle interface are optional in LV2.
    if (descriptor->extension_data != nullptr)
        idleInterface = static_cast<const LV2UI_Idle_Interface*> (descriptor->extension_data (LV2_UI__idleInterface));
}

Lv2UiHost::~Lv2UiHost()
{
    // The library member is destroyed after this body, so the UI's code is still loaded during
    // cleanup.
    if (handle != nullptr)
        descriptor->cleanup (handle);
}

void Lv2UiHost::idle()
{
    if (handle != nullptr && idleInterface != nullptr)
        idleInterface->idle (handle);
}
