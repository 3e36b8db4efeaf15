#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>
#include <string>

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

    /** A folder walk stops this deep and after this many presets, whatever the links on disk. */
    static constexpr int maxFolderDepth = 32;
    static constexpr int maxPresets = 10000;

    /** Runs a command: a fixed id's action, or the preset at that list position. */
    virtual void handleMenuCommand (int commandId) = 0;

    /** The main menu, built anew for each showing. */
    static juce::PopupMenu buildMainMenu();

    /** The scale of a scale command: k x 0.1 + 0.5 in single precision (k = 0 for "50%"). */
    static float scaleForCommand (int commandId) noexcept;

    /** Empties the list, then fills menu and list from the tree under folder; the preset at
        currentPresetPath (exact match) gets the one tick. */
    void rebuildPresetList (juce::PopupMenu& menu, const juce::File& folder, const juce::String& currentPresetPath);

    /** Adds folder's sub-folders as sub-menus, each with its whole content, then its own presets;
        appends their paths to the list. Each real folder is visited once. */
    void addPresetFolderToMenu (juce::PopupMenu& menu, const juce::String& folderPath,
                                const juce::String& currentPresetPath, int depth = 0);

    /** Adds one folder's presets ("*.zip" in any case, hidden files left out), sorted ignoring case. */
    void addPresetFilesToMenu (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentPresetPath);

    /** The path of preset id (1-based) when it is listed and still a file; empty otherwise. */
    juce::String getPresetFile (int id) const;

    /** The id the arrows load from currentPresetPath through the list, or 0 for none. */
    int chooseSteppedPresetId (const juce::String& currentPresetPath, bool next) const;

    /** Opens a folder in the file manager or a web address in the browser. Tests replace it. */
    std::function<void (const juce::String& target)> openExternally;

    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }

protected:
    /** Clicks the web link of a web-page command; the page opens a moment later. */
    void openWebLink (int commandId);

    juce::StringArray presetPaths;
    int lastMenuResult = 0;
    const juce::String presetWildcard { "*.zip" };
    bool currentTicked = false;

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

    std::set<std::string> visitedFolders;

    JUCE_DECLARE_NON_COPYABLE (KovaMainMenuHandler)
};
