#pragma once

#include "gui/kit/PresetFolderWalk.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The main menu's preset list: the presets under the preset folder in menu order, and the menu
    that shows them. The folder is walked within bounds, and walked again only when it changed or a
    preset the list lacks became current (a save as adds one that way), so that opening the menu
    and stepping through presets never read the disk again. [message thread] */
class PresetMenuList
{
public:
    /** The walk stops this deep, after this many folders and directory entries, and the list
        after this many presets, whatever the folder and the links on disk. */
    static constexpr int maxFolderDepth = 32;
    static constexpr int maxFolders = 1000;
    static constexpr int maxEntries = 20000;
    static constexpr int maxPresets = 10000;

    /** The disabled notes' id: past every list position, so it never loads a preset. */
    static constexpr int cutShortNoteId = maxPresets + 1;

    /** The walk the list is made from; tests replace it to count walks. */
    std::function<PresetFolderWalk::Result (const juce::File&, const PresetFolderWalk::Limits&)> walkFolder {
        &PresetFolderWalk::walk
    };

    /** Walks the folder anew (nothing when the path is not absolute). */
    void rebuild (const juce::String& folderPath, const juce::String& currentPresetPath);

    /** Walks the folder when it is not the one walked last, or when currentPresetPath is a preset
        the list lacks and was not current at the last walk. */
    void update (const juce::String& folderPath, const juce::String& currentPresetPath);

    /** The menu of the list: sub-folders first, then files; ids from 1 are list positions; the
        preset at currentPresetPath (exact match) gets the one tick; a disabled note ends it when
        the list was cut short. */
    juce::PopupMenu menuFor (const juce::String& currentPresetPath) const;

    const juce::StringArray& getPaths() const noexcept { return paths; }

private:
    void addFolder (juce::PopupMenu& target, const PresetFolderWalk::Folder& folder, bool& full);
    void addCutShortNote (const PresetFolderWalk::Stops& stops, bool full);

    juce::StringArray paths;
    juce::PopupMenu menu;
    juce::String walkedFolder, currentAtWalk;
    bool walked = false;
};
