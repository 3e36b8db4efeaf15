/*
 * Opens an asynchronous folder chooser and hands the picked folder to the settings. The callback
 * does not use this object, only weak references to the settings and the anchor.
 */
#include "gui/editor/PresetFolderChooser.h"

#include "core/PluginSettingState.h"
#include "gui/kit/MidiFxPresetIO.h"

void PresetFolderChooser::choosePresetFolder (PluginSettingState& settings, juce::Component& anchor)
{
    // Held in a member because launchAsync returns at once and the chooser must outlive this call.
    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of KOVA-Strata2 free",
                                                   settings.getPresetFolderChooserStart(), juce::String());

    constexpr auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    chooser->launchAsync (flags, [weakSettings = juce::WeakReference<KovaMidiLearnHandler> (&settings),
                                  safeAnchor = juce::Component::SafePointer<juce::Component> (&anchor)] (const juce::FileChooser& fc)
    {
        // The weak reference is typed on the base class, hence the cast; it yields null when the
        // settings are gone.
        if (auto* self = dynamic_cast<PluginSettingState*> (weakSettings.get()))
        {
            // After a cancel the result is an empty File, and it is passed on as well.
            const auto saved = self->setPickedPresetFolder (fc.getResult());

            if (safeAnchor != nullptr)
                MidiFxPresetIO::showSaveFailure (*safeAnchor, saved);
        }
    });
}
