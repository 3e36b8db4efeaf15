#include "gui/editor/PresetMenuList.h"

#include "core/PresetFiles.h"

void PresetMenuList::rebuild (const juce::String& folderPath, const juce::String& currentPresetPath)
{
    currentAtWalk = currentPresetPath;
    list.rebuild (folderPath, PresetFiles::presetArchiveExtension);
}

void PresetMenuList::update (const juce::String& folderPath, const juce::String& currentPresetPath)
{
    // A save as makes its new file current: one the list lacks, that was not current before.
    if (currentPresetPath.isNotEmpty() && currentPresetPath != currentAtWalk)
        list.noteSaved (currentPresetPath);

    if (list.update (folderPath, PresetFiles::presetArchiveExtension))
        currentAtWalk = currentPresetPath;
}

juce::PopupMenu PresetMenuList::menuFor (const juce::String& currentPresetPath) const
{
    return list.menuFor (getPaths().indexOf (currentPresetPath));
}
