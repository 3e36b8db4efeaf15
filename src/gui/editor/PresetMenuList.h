#pragma once

#include "gui/kit/PresetFolderList.h"

/** The main menu's preset list: the presets under the preset folder, folders nested, ids from 1.
    Its bounded walk is kept (see PresetFolderList) and walked again when the folder changed or
    a preset the list lacks became current (a save as adds one that way), so that opening the
    menu and stepping through presets never read the disk again. [message thread] */
class PresetMenuList
{
    PresetFolderList list { PresetFolderList::Layout::nested, 1 };

public:
    static constexpr int maxFolderDepth = PresetFolderList::maxFolderDepth;
    static constexpr int maxFolders = PresetFolderList::maxFolders;
    static constexpr int maxEntries = PresetFolderList::maxEntries;
    static constexpr int maxPresets = PresetFolderList::maxPresets;

    /** The greyed notes' id: past every list position, so it never loads a preset. */
    static constexpr int cutShortNoteId = maxPresets + 1;

    /** The walk the list is made from; tests replace it to count walks. */
    std::function<PresetFolderWalk::Result (const juce::File&, const PresetFolderWalk::Limits&)>& walkFolder {
        list.walkFolder
    };

    /** Walks the folder anew (nothing when the path is not absolute). */
    void rebuild (const juce::String& folderPath, const juce::String& currentPresetPath);

    /** Walks the folder when it is not the one walked last, or when currentPresetPath is a preset
        the list lacks and was not current at the last walk. */
    void update (const juce::String& folderPath, const juce::String& currentPresetPath);

    /** The menu of the list: sub-folders first, then files; ids from 1 are list positions; the
        preset at currentPresetPath (exact match) gets the one tick; greyed lines end it when the
        list was cut short. */
    juce::PopupMenu menuFor (const juce::String& currentPresetPath) const;

    const juce::StringArray& getPaths() const noexcept { return list.getPaths(); }

private:
    juce::String currentAtWalk;
};
