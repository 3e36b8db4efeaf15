#pragma once

#include "gui/editor/PresetMenuList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's menu side: the main menu, the command ids every menu, arrow and button ends in,
    the preset browser's list, and the three web pages. Folders and web pages open through one
    opener that tests replace. [message thread] */
class KovaMainMenuHandler
{
public:
    KovaMainMenuHandler();
    virtual ~KovaMainMenuHandler();

    /** Fixed commands; ids from 1 up are positions in the preset list. */
    enum Command
    {
        saveCommand = 100000001,
        saveAsCommand = 100000002,
        initialiseCommand = 100000003,
        setPresetFolderCommand = 100000006,
        openPresetFolderCommand = 100000007,
        homePageCommand = 100000008,
        manualPageCommand = 100000009,
        bugReportCommand = 100000010,
        aboutCommand = 100000013,
        resetWindowSizeCommand = 100000014,
        firstScaleCommand = 100000019,  // "50%"
        lastScaleCommand = 100000034    // "200%"
    };

    static constexpr const char* homeAddress = "https://kova-plugins.invalid/";
    static constexpr const char* manualAddress = "https://kova-plugins.invalid/manual/kova-strata2-free/";
    static constexpr const char* contactAddress = "https://kova-plugins.invalid/contact/";

    /** Runs a command: a fixed id's action, or the preset at that list position. */
    virtual void handleMenuCommand (int commandId) = 0;

    /** The main menu, built anew for each showing. */
    static juce::PopupMenu buildMainMenu();

    /** The scale of a scale command: k x 0.1 + 0.5 in single precision (k = 0 for "50%"). */
    static float scaleForCommand (int commandId) noexcept;

    /** Walks the tree under folder anew and fills menu with its list; the preset at
        currentPresetPath (exact match) gets the one tick. */
    void rebuildPresetList (juce::PopupMenu& menu, const juce::File& folder, const juce::String& currentPresetPath);

    /** Walks the tree under folderPath only when the list is stale (see PresetMenuList::update). */
    void updatePresetList (const juce::String& folderPath, const juce::String& currentPresetPath);

    /** The path of preset id (1-based) when it is listed and still a file; empty otherwise. */
    juce::String getPresetFile (int id) const;

    /** The id the arrows load from currentPresetPath through the list, or 0 for none. */
    int chooseSteppedPresetId (const juce::String& currentPresetPath, bool next) const;

    /** Opens a folder in the file manager or a web address in the browser. Tests replace it. */
    std::function<void (const juce::String& target)> openExternally;

    const juce::StringArray& getPresetPaths() const noexcept { return presetList.getPaths(); }
    PresetMenuList& getPresetList() noexcept { return presetList; }

protected:
    /** Clicks the web link of a web-page command; the page opens a moment later. */
    void openWebLink (int commandId);

    PresetMenuList presetList;
    int lastMenuResult = 0;

private:
    /** A never-shown link whose click goes through the handler's opener. */
    class WebLink : public juce::HyperlinkButton
    {
    public:
        WebLink (KovaMainMenuHandler& owner, const char* address);
        void clicked() override;

    private:
        KovaMainMenuHandler& handler;
    };

    static void openWithSystem (const juce::String& target);

    WebLink homeLink { *this, homeAddress };
    WebLink manualLink { *this, manualAddress };
    WebLink contactLink { *this, contactAddress };

    JUCE_DECLARE_NON_COPYABLE (KovaMainMenuHandler)
};
