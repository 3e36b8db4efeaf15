/*
 * Builds the main menu, turns preset ids into paths and opens folders and web pages. The ids put
 * into the menu come back through handleMenuCommand, which the derived class implements. Preset
 * ids are 1-based positions in presetList, so an id holds only until the list is next walked. Web
 * commands click a hidden link, whose click ends in openExternally, the same opener used for
 * folders.
 */
#include "gui/editor/KovaMainMenuHandler.h"

KovaMainMenuHandler::KovaMainMenuHandler()
    : openExternally (&KovaMainMenuHandler::openWithSystem)
{
}

KovaMainMenuHandler::~KovaMainMenuHandler() = default;

KovaMainMenuHandler::WebLink::WebLink (KovaMainMenuHandler& owner, const char* address)
    : juce::HyperlinkButton (address, juce::URL (address)),
      handler (owner)
{
}

// Replaces the base class's click, which would launch the browser itself and bypass the handler's
// opener.
void KovaMainMenuHandler::WebLink::clicked()
{
    if (handler.openExternally != nullptr)
        handler.openExternally (getURL().toString (false));
}

void KovaMainMenuHandler::openWithSystem (const juce::String& target)
{
    // A web address is not an absolute path, so it takes the browser branch; a folder path opens
    // in the file manager.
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

    // The label must agree with scaleForCommand: id 100000019 reads 50%, 100000024 reads 100% and
    // 100000034 reads 200%.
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
    presetList.rebuild (folder.getFullPathName(), currentPresetPath);
    menu = presetList.menuFor (currentPresetPath);
}

void KovaMainMenuHandler::updatePresetList (const juce::String& folderPath, const juce::String& currentPresetPath)
{
    presetList.update (folderPath, currentPresetPath);
}

juce::String KovaMainMenuHandler::getPresetFile (int id) const
{
    const auto& paths = presetList.getPaths();

    // getReference does not check its index in release builds, so the range is settled here; id 3
    // reads index 2.
    if (id < 1 || id > paths.size())
        return {};

    const auto& path = paths.getReference (id - 1);
    // The disk is asked on each call, so a listed file deleted since the walk gives an empty
    // string, which makes stepPreset rebuild the list.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() ? path
                                                                                                   : juce::String();
}

int KovaMainMenuHandler::chooseSteppedPresetId (const juce::String& currentPresetPath, bool next) const
{
    const auto& paths = presetList.getPaths();
    const auto count = paths.size();

    if (currentPresetPath.isEmpty())
        return next ? juce::jmin (1, count) : count;

    if (count == 0)
        return 0;

    const auto i = paths.indexOf (currentPresetPath);

    // A current preset that is not in the list restarts at the first one, in either direction.
    if (i < 0)
        return 1;

    // i is 0-based and the result 1-based, so the next id is i + 2 and the previous one is i. With
    // 5 presets, i = 1 gives 3 or 1; the ends wrap, 4 to id 1 and 0 to id 5.
    if (next)
        return i == count - 1 ? 1 : i + 2;

    return i == 0 ? count : i;
}
