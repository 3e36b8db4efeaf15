#include "gui/editor/PresetMenuList.h"

#include "core/PresetFiles.h"

namespace
{
    juce::String menuTextFor (const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();
        return name.isNotEmpty() ? name : file.getFileName();
    }

    /** 10000 as "10,000". */
    juce::String withThousands (int number)
    {
        auto text = juce::String (number);

        for (auto i = text.length() - 3; i > 0; i -= 3)
            text = text.substring (0, i) + "," + text.substring (i);

        return text;
    }
}

void PresetMenuList::rebuild (const juce::String& folderPath, const juce::String& currentPresetPath)
{
    paths.clearQuick();
    menu = {};
    walked = true;
    walkedFolder = folderPath;
    currentAtWalk = currentPresetPath;

    if (! juce::File::isAbsolutePath (folderPath))
        return;

    PresetFolderWalk::Limits limits;
    limits.maxDepth = maxFolderDepth;
    limits.maxFolders = maxFolders;
    limits.maxEntries = maxEntries;
    limits.links = PresetFolderWalk::Links::insideTree;
    limits.extension = PresetFiles::presetArchiveExtension;

    const auto walk = walkFolder (juce::File (folderPath), limits);
    bool full = false;
    addFolder (menu, walk.root, full);
    addCutShortNote (walk.stops, full);
}

void PresetMenuList::update (const juce::String& folderPath, const juce::String& currentPresetPath)
{
    const auto saved = currentPresetPath.isNotEmpty() && currentPresetPath != currentAtWalk
                       && ! paths.contains (currentPresetPath);

    if (! walked || folderPath != walkedFolder || saved)
        rebuild (folderPath, currentPresetPath);
}

juce::PopupMenu PresetMenuList::menuFor (const juce::String& currentPresetPath) const
{
    auto shown = menu;
    const auto currentId = paths.indexOf (currentPresetPath) + 1;

    if (currentId > 0)
    {
        for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
        {
            if (it.getItem().itemID == currentId)
            {
                it.getItem().isTicked = true;
                break;
            }
        }
    }

    return shown;
}

void PresetMenuList::addFolder (juce::PopupMenu& target, const PresetFolderWalk::Folder& folder, bool& full)
{
    for (const auto& sub : folder.subFolders)
    {
        if (full)
            return;

        juce::PopupMenu subMenu;
        addFolder (subMenu, sub, full);
        target.addSubMenu (sub.file.getFileName(), subMenu);
    }

    for (const auto& file : folder.files)
    {
        full = paths.size() >= maxPresets;

        if (full)
            return;

        paths.add (file.getFullPathName());
        target.addItem (paths.size(), menuTextFor (file));
    }
}

void PresetMenuList::addCutShortNote (const PresetFolderWalk::Stops& stops, bool full)
{
    juce::StringArray notes;

    if (full)
        notes.add ("more than " + withThousands (maxPresets) + " presets");

    if (stops.folders)
        notes.add ("more than " + withThousands (maxFolders) + " folders");

    if (stops.entries)
        notes.add ("more than " + withThousands (maxEntries) + " files");

    if (stops.depth)
        notes.add ("folders more than " + juce::String (maxFolderDepth) + " levels deep");

    if (notes.isEmpty())
        return;

    menu.addSeparator();

    for (const auto& note : notes)
        menu.addItem (cutShortNoteId, "List cut short: " + note, false, false);
}
