#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "core/KovaXmlNames.h"

#include "gui/kit/PresetFolderList.h"
#include "gui/kit/laf/KovaCLAF_MenuStyles.h"
#include "gui/kit/resources/SpinLockedShared.h"

class PanelHost;

/** What the step-LFO and envelope preset handlers share: the preset state, the preset menu and
    the commands it carries out (save, save as, clipboard, the preset folder, loading a listed
    file). The handlers say how their editor becomes a preset document and back.

    Every question, chooser and notice is asynchronous; its callback does nothing once the owner
    component is gone. [message thread] */
class ModPresetHandlerBase
{
public:
    /** Which of the two preset folders of the plug-in settings the handler uses. */
    enum class Kind
    {
        stepLfo,
        envelope
    };

    enum MenuIds
    {
        saveId = 1000,
        saveAsId,
        copyId,
        pasteId,
        openFolderId,
        setFolderId,
        firstPresetId
    };

    ModPresetHandlerBase (Kind kind, const juce::String& extension);
    virtual ~ModPresetHandlerBase();

    /** Fills menu with the commands (ids 1000..1005) and the kept list of preset files (1006 + k;
        see PresetFolderList, flat layout). */
    void buildPresetMenu (juce::PopupMenu& menu);

    /** Carries out a command of the menu; alerts point at alertAnchor (the owner when null). */
    void handleMenuResult (int menuId, juce::Component* alertAnchor);

    /** saveId replaces the current file (after an OK to "Overwrite existing file?") while it
        still reads as a preset, else works as saveAsId, which asks for a new file in the preset
        folder. */
    void savePreset (int menuId, juce::Component* alertAnchor);

    /** Loads entry index of presetFileList; a refused or vanished file changes nothing. True when
        the preset was applied. */
    bool loadPresetFile (int index);

    /** The file of entry index when it is an existing file (it becomes currentPresetPath), else
        an empty File. */
    juce::File presetFileAt (int index);

    /** The list index an arrow steps to from currentPath through the kept list (walked again
        only as the menu's, or when the file stepped to is gone), and with nothing loaded (an
        empty currentPath) both arrows give the first file, 0, and leave currentPresetIndex as it
        is. Wraps at both ends; 0 for an empty list. */
    int adjacentPresetIndex (bool next, const juce::String& currentPath);

    /** The handler's folder setting, through the editor in the owner's parent chain (empty
        without one). */
    juce::String readPresetFolder();

    juce::String currentPresetPath, lastSaveFolder;
    /** The paths the menu's preset ids and the arrows refer to: the kept list's, as of its walk. */
    juce::StringArray presetFileList;
    juce::Value presetName;
    const juce::String presetExtension;
    int currentPresetIndex = -1;
    /** The kept walk of the preset folder. */
    PresetFolderList presetList { PresetFolderList::Layout::flat, firstPresetId };

protected:
    /** The component whose parent chain leads to the editor. */
    virtual juce::Component& getPresetOwner() = 0;

    /** The preset document, for a file (forFile) or for the clipboard, named name. */
    virtual std::unique_ptr<juce::XmlElement> createPresetXml (bool forFile, const juce::String& name) = 0;

    /** Applies a parsed preset read from a file or pasted from the clipboard. */
    virtual void applyPresetXml (const juce::XmlElement& preset, bool fromClipboard) = 0;

    /** The names a preset of this kind is written with: those of the documents createPresetXml
        makes now, for a file and for the clipboard. A kind whose documents hold a varying number
        of numbered children adds their names too. A reader keeps only these. */
    virtual KovaXmlNames presetNames();

    const Kind kind;
    SpinLockedShared<KovaMod2_CLAF_FlatMenu> menuLook;

private:
    /** Walks folder when the kept list is stale; presetFileList follows it. */
    void updatePresetList (const juce::String& folder);
    static int steppedIndex (const juce::StringArray& paths, bool next, const juce::String& currentPath);
    PanelHost* findHost();
    juce::Component& anchorOr (juce::Component* alertAnchor);
    void saveAs (juce::Component& anchor);
    bool writeTo (const juce::File& file, const juce::String& name);
    void copyToClipboard();
    void pasteFromClipboard();
    void openPresetFolder (juce::Component& anchor);
    void choosePresetFolder();
    void showFolderNotFound (juce::Component& anchor);
    /** applyPresetXml as one action of the user's. */
    void applyPresetAsAction (const juce::XmlElement& preset, bool fromClipboard);

    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (ModPresetHandlerBase)
};
