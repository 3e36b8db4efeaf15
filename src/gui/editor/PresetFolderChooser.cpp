#include "gui/editor/PresetFolderChooser.h"

#include "core/PluginSettingState.h"

void PresetFolderChooser::choosePresetFolder (PluginSettingState& settings)
{
    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of KOVA-Strata2 free",
                                                   settings.getPresetFolderChooserStart(), juce::String());

    constexpr auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    chooser->launchAsync (flags, [weakSettings = juce::WeakReference<KovaMidiLearnHandler> (&settings)] (const juce::FileChooser& fc)
    {
        if (auto* self = dynamic_cast<PluginSettingState*> (weakSettings.get()))
            self->setPickedPresetFolder (fc.getResult());
    });
}
