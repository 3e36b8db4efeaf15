/*
 * Turns one bounded folder walk into a list of preset paths and a popup menu, built in the same
 * pass so that an item's id minus firstId is its path's position. A rebuild fills both; update
 * asks for one only when the folder or extension changed or a save left the list stale. The flag
 * full travels by reference through the adding methods, so once a preset had to be left out no
 * further folder is added.
 */
#include "gui/kit/PresetFolderList.h"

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

        // Works from the right, so an inserted comma doesn't shift the places still to come:
        // 1234567 is cut at 4, then at 1, giving 1,234,567. A three-digit number starts at 0 and
        // gets no comma.
        for (auto i = text.length() - 3; i > 0; i -= 3)
            text = text.substring (0, i) + "," + text.substring (i);

        return text;
    }

    using Folders = std::vector<const PresetFolderWalk::Folder*>;

    // Puts a parent before its children. The pointers aim into the walk result's own vectors, so
    // they hold only while that result lives unchanged.
    void collectSubFolders (const PresetFolderWalk::Folder& folder, Folders& out)
    {
        for (const auto& sub : folder.subFolders)
        {
            out.push_back (&sub);
            collectSubFolders (sub, out);
        }
    }

    /** Every sub-folder at any depth (the walk bounds the depth), by path ignoring case. */
    Folders subFoldersByPath (const PresetFolderWalk::Folder& root)
    {
        Folders all;
        collectSubFolders (root, all);
        std::sort (all.begin(), all.end(), [] (const auto* a, const auto* b)
        {
            return a->file.getFullPathName().compareIgnoreCase (b->file.getFullPathName()) < 0;
        });
        return all;
    }
}

PresetFolderList::PresetFolderList (Layout menuLayout, int firstItemId) : layout (menuLayout), firstId (firstItemId)
{
}

void PresetFolderList::rebuild (const juce::String& folderPath, const juce::String& extension)
{
    paths.clearQuick();
    menu = {};
    // Recorded before the path check below, so a path that isn't absolute also counts as walked
    // and update doesn't rebuild for it each time.
    walked = true;
    stale = false;
    walkedFolder = folderPath;
    walkedExtension = extension;

    if (! juce::File::isAbsolutePath (folderPath))
        return;

    PresetFolderWalk::Limits limits;
    limits.maxDepth = maxFolderDepth;
    limits.maxFolders = maxFolders;
    limits.maxEntries = maxEntries;
    limits.links = PresetFolderWalk::Links::insideTree;
    limits.extension = extension;
    limits.hiddenFilesBelowTop = layout == Layout::flat;

    const auto walk = walkFolder (juce::File (folderPath), limits);
    bool full = false;

    if (layout == Layout::nested)
        addNested (menu, walk.root, full);
    else
        addFlat (walk.root, full);

    addCutShortNotes (walk.stops, full);
}

bool PresetFolderList::update (const juce::String& folderPath, const juce::String& extension)
{
    if (walked && ! stale && folderPath == walkedFolder && extension == walkedExtension)
        return false;

    rebuild (folderPath, extension);
    return true;
}

void PresetFolderList::noteSaved (const juce::String& path)
{
    // Once set, stale stays set until a rebuild, so a later save of a listed preset can't cancel
    // the walk that is due.
    stale = stale || ! paths.contains (path);
}

int PresetFolderList::chooseListed (const std::function<int (const juce::StringArray&)>& choose)
{
    const auto index = choose (paths);

    // A position outside the list is returned as it is. Only a listed path gone from the disk
    // leads to a new walk, and choose then runs a second time, so it must not rely on positions
    // from the first list.
    if (! juce::isPositiveAndBelow (index, paths.size()) || juce::File (paths[index]).existsAsFile())
        return index;

    rebuild (walkedFolder, walkedExtension);
    return choose (paths);
}

juce::PopupMenu PresetFolderList::menuFor (int tickedIndex) const
{
    // The tick goes on a copy, so the kept menu stays unticked and an earlier choice can't linger.
    auto shown = menu;

    if (! juce::isPositiveAndBelow (tickedIndex, paths.size()))
        return shown;

    for (juce::PopupMenu::MenuItemIterator it (shown, true); it.next();)
    {
        if (it.getItem().itemID == firstId + tickedIndex)
        {
            it.getItem().isTicked = true;
            break;
        }
    }

    return shown;
}

void PresetFolderList::addNested (juce::PopupMenu& target, const PresetFolderWalk::Folder& folder, bool& full)
{
    for (const auto& sub : folder.subFolders)
    {
        if (full)
            return;

        juce::PopupMenu subMenu;
        addNested (subMenu, sub, full);
        // Attached even when the list filled up inside it, so that the presets already numbered
        // can still be reached.
        target.addSubMenu (sub.file.getFileName(), subMenu);
    }

    if (! full)
        full = addFiles (target, folder.files);
}

void PresetFolderList::addFlat (const PresetFolderWalk::Folder& root, bool& full)
{
    for (const auto* sub : subFoldersByPath (root))
    {
        if (full)
            return;

        juce::PopupMenu subMenu;
        full = addFiles (subMenu, sub->files);
        menu.addSubMenu (sub->file.getFileName(), subMenu);
    }

    if (! full)
        full = addFiles (menu, root.files);
}

bool PresetFolderList::addFiles (juce::PopupMenu& target, const juce::Array<juce::File>& files)
{
    for (const auto& file : files)
    {
        // True means a preset was left out, not just that the limit was reached: 10,000 files give
        // false, one more gives true.
        if (paths.size() >= maxPresets)
            return true;

        // The id is taken before the path is added, when the size is still this file's position.
        target.addItem (firstId + paths.size(), menuTextFor (file));
        paths.add (file.getFullPathName());
    }

    return false;
}

void PresetFolderList::addCutShortNotes (const PresetFolderWalk::Stops& stops, bool full)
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
        menu.addItem (getCutShortNoteId(), "List cut short: " + note, false, false);
}
