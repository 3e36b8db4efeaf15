#include "gui/editor/KovaMainMenuHandler.h"

#include "core/PresetFiles.h"

#include <filesystem>

namespace
{
    /** Sorted by path ignoring case, as users expect; ties by exact path, so the order is stable. */
    void sortIgnoringCase (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            const auto byCase = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
            return byCase != 0 ? byCase < 0 : a.getFullPathName() < b.getFullPathName();
        });
    }

    /** The folder's real path, links resolved; empty when it cannot be resolved. */
    std::string canonicalPath (const juce::File& folder)
    {
        std::error_code error;
        const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
        return error ? std::string() : path.string();
    }

    juce::String menuTextFor (const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();
        return name.isNotEmpty() ? name : file.getFileName();
    }
}

KovaMainMenuHandler::KovaMainMenuHandler()
    : openExternally (&KovaMainMenuHandler::openWithSystem)
{
    presetPaths.ensureStorageAllocated (1000);
}

KovaMainMenuHandler::~KovaMainMenuHandler() = default;

KovaMainMenuHandler::WebLink::WebLink (KovaMainMenuHandler& owner, const char* address)
    : juce::HyperlinkButton (address, juce::URL (address)),
      handler (owner)
{
}

void KovaMainMenuHandler::WebLink::clicked()
{
    if (handler.openExternally != nullptr)
        handler.openExternally (getURL().toString (false));
}

void KovaMainMenuHandler::openWithSystem (const juce::String& target)
{
    if (juce::File::isAbsolutePath (target))
        juce::File (target).startAsProcess();
    else
        juce::URL (target).launchInDefaultBrowser();
}

juce::PopupMenu KovaMainMenuHandler::buildMainMenu()
{
    juce::PopupMenu menu;
    menu.addItem (initialiseCommand, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderCommand, "Set Preset Folder Location");
    menu.addItem (openPresetFolderCommand, "Open Preset Folder");
    menu.addSeparator();

    juce::PopupMenu resize;

    for (auto id = (int) firstScaleCommand; id <= lastScaleCommand; ++id)
        resize.addItem (id, juce::String ((id - firstScaleCommand) * 10 + 50) + "%");

    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (resetWindowSizeCommand, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (homePageCommand, "Visit KOVA-Plugins");
    menu.addItem (manualPageCommand, "Go to Manual Page");
    menu.addItem (bugReportCommand, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutCommand, "About");
    return menu;
}

float KovaMainMenuHandler::scaleForCommand (int commandId) noexcept
{
    return (float) (commandId - firstScaleCommand) * 0.1f + 0.5f;
}

void KovaMainMenuHandler::openWebLink (int commandId)
{
    auto& link = commandId == homePageCommand ? homeLink : commandId == manualPageCommand ? manualLink : contactLink;
    link.triggerClick();
}

void KovaMainMenuHandler::rebuildPresetList (juce::PopupMenu& menu, const juce::File& folder,
                                             const juce::String& currentPresetPath)
{
    presetPaths.clearQuick();
    currentTicked = false;
    visitedFolders.clear();
    addPresetFolderToMenu (menu, folder.getFullPathName(), currentPresetPath);
}

void KovaMainMenuHandler::addPresetFolderToMenu (juce::PopupMenu& menu, const juce::String& folderPath,
                                                 const juce::String& currentPresetPath, int depth)
{
    if (! juce::File::isAbsolutePath (folderPath))
        return;

    const juce::File folder (folderPath);

    // A link to a parent folder would otherwise be walked until the stack runs out.
    const auto realPath = canonicalPath (folder);

    if (depth > maxFolderDepth || realPath.empty() || ! visitedFolders.insert (realPath).second)
        return;

    auto children = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");
    sortIgnoringCase (children);

    for (const auto& child : children)
    {
        if (presetPaths.size() >= maxPresets)
            return;

        if (visitedFolders.count (canonicalPath (child)) > 0)
            continue;

        juce::PopupMenu subMenu;
        addPresetFolderToMenu (subMenu, child.getFullPathName(), currentPresetPath, depth + 1);
        menu.addSubMenu (child.getFileName(), subMenu);
    }

    addPresetFilesToMenu (folder, menu, currentPresetPath);
}

void KovaMainMenuHandler::addPresetFilesToMenu (const juce::File& folder, juce::PopupMenu& menu,
                                                const juce::String& currentPresetPath)
{
    const auto extension = presetWildcard.fromFirstOccurrenceOf ("*", false, false);
    juce::Array<juce::File> files;

    // The wildcard would match case-sensitively on Linux: every file, extensions compared here.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*"))
        if (PresetFiles::hasExtension (file, extension))
            files.add (file);

    sortIgnoringCase (files);

    for (const auto& file : files)
    {
        if (presetPaths.size() >= maxPresets)
            return;

        const auto path = file.getFullPathName();
        const auto id = presetPaths.size() + 1;
        const auto isCurrent = ! currentTicked && path == currentPresetPath;
        currentTicked = currentTicked || isCurrent;
        menu.addItem (id, menuTextFor (file), true, isCurrent);
        presetPaths.add (path);
    }
}

juce::String KovaMainMenuHandler::getPresetFile (int id) const
{
    if (id < 1 || id > presetPaths.size())
        return {};

    const auto& path = presetPaths.getReference (id - 1);
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() ? path
                                                                                                   : juce::String();
}

int KovaMainMenuHandler::chooseSteppedPresetId (const juce::String& currentPresetPath, bool next) const
{
    const auto count = presetPaths.size();

    if (currentPresetPath.isEmpty())
        return next ? juce::jmin (1, count) : count;

    if (count == 0)
        return 0;

    const auto i = presetPaths.indexOf (currentPresetPath);

    if (i < 0)
        return 1;

    if (next)
        return i == count - 1 ? 1 : i + 2;

    return i == 0 ? count : i;
}
