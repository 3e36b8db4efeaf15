#pragma once

#include "gui/kit/PresetFolderWalk.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A preset menu's list: the presets of one extension under a preset folder, in menu order, and
    the menu items that show them. Every preset menu walks its folder through this one bounded
    walk and keeps the list: it walks again only when the folder or the extension changed, when a
    save added a preset the list lacks, or when its owner found a listed preset gone. Opening the
    menu and stepping through presets then never read the disk. [message thread] */
class PresetFolderList
{
public:
    /** The walk stops this deep, after this many folders and directory entries (hidden ones
        too), and the list after this many presets, whatever the folder and the links on disk. A
        link is followed only to a folder inside the preset folder, each real folder once. */
    static constexpr int maxFolderDepth = 32;
    static constexpr int maxFolders = 1000;
    static constexpr int maxEntries = 20000;
    static constexpr int maxPresets = 10000;

    /** How the sub-folders are shown. */
    enum class Layout
    {
        nested,  // one sub-menu per folder inside its parent's, before the parent's files
        flat     // every sub-folder at any depth as one row of sub-menus by path ignoring case, with
                 // its hidden files too, then the folder's own files
    };

    /** The list's items take ids firstId + position; firstId + maxPresets is the greyed notes' id,
        past every position, so it never loads a preset. */
    PresetFolderList (Layout layout, int firstId);

    /** The walk the list is made from; tests replace it to count walks. */
    std::function<PresetFolderWalk::Result (const juce::File&, const PresetFolderWalk::Limits&)> walkFolder {
        &PresetFolderWalk::walk
    };

    /** Walks folderPath anew for files with extension (an empty list when the path is not
        absolute). */
    void rebuild (const juce::String& folderPath, const juce::String& extension);

    /** Walks when never walked, when folderPath or extension differ from the last walk's, or
        after a save added a preset; true when it walked. */
    bool update (const juce::String& folderPath, const juce::String& extension);

    /** A save wrote path: unless the list holds it, the next update walks again. */
    void noteSaved (const juce::String& path);

    /** The list position choose picks from the paths; when that preset is listed but gone from
        the disk (the folder changed since the walk), the folder is walked again and choose picks
        anew from the new list. */
    int chooseListed (const std::function<int (const juce::StringArray& paths)>& choose);

    /** The greyed notes' id. */
    int getCutShortNoteId() const noexcept { return firstId + maxPresets; }

    /** The list's items, position k with id firstId + k; the one at tickedIndex (when listed) is
        ticked. A cut-short list ends with a separator and greyed lines that say why. */
    juce::PopupMenu menuFor (int tickedIndex) const;

    const juce::StringArray& getPaths() const noexcept { return paths; }

private:
    void addNested (juce::PopupMenu& target, const PresetFolderWalk::Folder& folder, bool& full);
    void addFlat (const PresetFolderWalk::Folder& root, bool& full);
    bool addFiles (juce::PopupMenu& target, const juce::Array<juce::File>& files);
    void addCutShortNotes (const PresetFolderWalk::Stops& stops, bool full);

    const Layout layout;
    const int firstId;
    juce::StringArray paths;
    juce::PopupMenu menu;
    juce::String walkedFolder, walkedExtension;
    bool walked = false, stale = false;
};
