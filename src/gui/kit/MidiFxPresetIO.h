#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/FileReplace.h"

#include <functional>

class KovaStrata2_GuiBase;
class KovaXmlNames;
class PanelHost;

/** Effect and rack preset files: reading untrusted files, replacing files in one step, and the
    user interactions the panels start (choosers, the overwrite question, notices). Every
    interaction goes through a replaceable hook, so tests can answer it without a window opening.
    [message thread] */
namespace MidiFxPresetIO
{
    /** Larger files are refused unread: a preset is a few hundred bytes. */
    constexpr juce::int64 maxPresetBytes = 1 << 20;

    /** The document element of a preset file, or nullptr when the file is missing or not a
        regular file (a FIFO is refused without blocking), larger than maxPresetBytes, or its text
        is refused by KovaTextGate or does not parse. The tree holds only names of names, those
        the preset's writer writes. */
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, const KovaXmlNames& names);

    /** The document element of a preset text (a pasted one), or nullptr when its UTF-8 form is
        larger than maxPresetBytes or KovaTextGate refuses it or it does not parse. */
    std::unique_ptr<juce::XmlElement> parsePresetText (const juce::String& text, const KovaXmlNames& names);

    /** Replaces target with the document in one step (see FileReplace), so a failed write never
        loses the old preset. Creates missing parent folders; the errno of a failure. */
    FileReplace::Result writePresetXml (const juce::File& target, const juce::XmlElement& element);

    /** The chosen file with the extension appended unless it already ends in it (any case). */
    juce::File withExtension (const juce::File& chosen, const juce::String& extension);

    /** Entry index (0..8 unit types, 9 the rack) of the processor's effect preset folders; empty
        without a host or for an index out of range. */
    juce::String readPresetFolder (const PanelHost* host, int index);

    /** Replaces entry index of the processor's effect preset folders and saves the settings; the
        errno of a failed save. */
    FileReplace::Result storeUnitPresetFolder (PanelHost* host, int index, const juce::String& folder);

    //==============================================================================
    /** What a file or folder chooser asks for. */
    struct ChooserRequest
    {
        juce::String title;
        juce::File start;
        juce::String pattern;
        bool saving = false;
    };

    /** Receives the chosen file, or juce::File() when the user cancels. */
    using ChooserCallback = std::function<void (const juce::File&)>;

    /** The hooks the panels go through; null members use the system's own dialogs. */
    struct Hooks
    {
        std::function<void (const ChooserRequest&, ChooserCallback)> chooseFile;
        std::function<void (juce::Component& anchor, std::function<void (int choice)>)> askOverwrite;
        std::function<void (juce::Component& anchor, std::function<void (bool replace)>)> confirmReplace;
        std::function<void (juce::Component& anchor, juce::Component& parent, juce::Rectangle<int> size)> folderNotFound;
        std::function<void (juce::Component& anchor, const juce::String& message)> saveFailed;
        std::function<void (const juce::File&)> openFolder;
        std::function<void (const juce::String&)> writeClipboard;
        std::function<juce::String()> readClipboard;
    };

    /** Replaces the hooks (tests); returns the previous ones. */
    Hooks setHooks (Hooks newHooks);

    /** Opens the asynchronous chooser held by holder (which keeps it alive while it is open);
        onChosen runs on the message thread after the user's choice. */
    void launchChooser (std::unique_ptr<juce::FileChooser>& holder, const ChooserRequest& request, ChooserCallback onChosen);

    /** Asks for a new preset file in folder ("save preset as..."), gives it the extension, and calls
        write with it. When that file exists the user is asked first: "Overwrite" writes, "Save as
        new" asks for a file again. Nothing happens once owner is gone; holder belongs to owner. */
    void chooseNewPresetFile (std::unique_ptr<juce::FileChooser>& holder, juce::Component& owner, juce::Component& anchor,
                              const juce::File& folder, const juce::String& extension,
                              std::function<void (const juce::File&)> write);

    /** Asks "Overwrite existing file?" in the system's confirmation window, pointing at anchor
        inside the editor; onChoice gets 0 ("Overwrite") or 1 ("Save as new"); dismissing the box
        calls nothing. */
    void askOverwrite (juce::Component& anchor, std::function<void (int choice)> onChoice);

    /** The same question asked by a panel through its own confirmOverwrite: the answer arrives at
        the asker's handleOverwriteChoice. */
    void askOverwrite (KovaStrata2_GuiBase& asker, juce::Component& anchor);

    /** Asks "Overwrite existing file?" in a question box with OK and Cancel attached to anchor;
        onAnswer gets true for OK and false for Cancel or a dismissed box. */
    void confirmReplace (juce::Component& anchor, std::function<void (bool replace)> onAnswer);

    /** "Preset folder not found" in a call-out of the given size inside parent, pointing at anchor. */
    void showFolderNotFound (juce::Component& anchor, juce::Component& parent, juce::Rectangle<int> size);

    /** Plain words for the errno of a failed save: the folder cannot be written (no permission, a
        read-only file system, a folder missing or a file in its place), the disk is full, the name
        is too long, else a short general failure. */
    juce::String describeSaveFailure (int error);

    /** Tells the user why a save failed, in a call-out inside the editor pointing at anchor;
        nothing for a save that worked. Every save the user asks for reports through this. */
    void showSaveFailure (juce::Component& anchor, const FileReplace::Result& result);

    /** Shows the folder in the system's file manager. */
    void openFolder (const juce::File& folder);

    /** The system clipboard, through the hooks. */
    void copyToClipboard (const juce::String& text);
    juce::String clipboardText();
}
