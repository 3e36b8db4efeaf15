#pragma once

#include <array>
#include <chrono>
#include <utility>

#include <juce_data_structures/juce_data_structures.h>

#include "common/FileReplace.h"
#include "core/KovaMidiLearnHandler.h"
#include "core/KovaPresetName.h"

/** What outlives a project: the user settings file, the preset folders, the editor's window size,
    scale and resize corner, the MIDI-map base notes and the preset name with its modified mark.
    [message thread] every operation, except construction and loadSettings, which run on the thread
    that creates the plug-in, and the preset name's, which a host's state calls use on threads of
    their own. The audio thread never touches it. */
class PluginSettingState : public KovaMidiLearnHandler
{
public:
    /** Resolves the default preset folders; touches no file. */
    PluginSettingState();
    ~PluginSettingState() override;

    static constexpr int numMidiFxPresetFolders = 10;  // nine effect units in unit-type order, then rack presets
    static constexpr float minWindowScale = 0.4f;
    static constexpr float maxWindowScale = 8.0f;

    //==============================================================================
    /** Reads the settings file into the members; a missing or unreadable file leaves the defaults.
        Never creates or writes a file. */
    void loadSettings();

    /** Writes the keys whose members changed since the last load or save over what the file
        holds at that moment, read again as a load reads it: every other key keeps the file's
        value, so that another instance's or program's change since is kept. Keys missing from
        the file are written from the members. The errno of a failure; nothing is written when
        nothing would change. A file that is a link stays one: the file it names is replaced.
        The other members keep their values: a new instance reads the file's.
        The saves of every instance, in this process or another, take turns from the read to the
        rename; one that waits saveLockWait in vain fails with EWOULDBLOCK and writes nothing. */
    FileReplace::Result saveSettings();

    /** How long a save waits for another's. A save holds its turn for the read, the write and
        the flush of a file of about 2 KB: milliseconds, and a few saves queued at once are done
        well within it. Saves run on the message thread and may follow a host's call, so a holder
        that stalls (a disk that hangs, a process stopped in a debugger) makes a save fail rather
        than freeze the window or the host for longer. */
    static constexpr std::chrono::milliseconds saveLockWait { 1000 };

    /** Where the preset-folder chooser opens: the current preset folder's parent, or the default
        tree's, or the nearest of their parents that exists. */
    juce::File getPresetFolderChooserStart() const;

    /** Takes a folder the user picked as presetLocation and saves; an empty File changes nothing. */
    FileReplace::Result setPickedPresetFolder (const juce::File& folder);

    /** Appends "*" to the preset name unless it already holds one ("Preset*" for an empty name). */
    void markPresetModified() { presetName.markModified(); }

    /** The stored editor size (width, height), or the default size when none is stored. */
    std::pair<int, int> getWindowSize() const noexcept;

    /** Stores the size when the width differs from the stored one; does not save. */
    void setWindowSize (int width, int height) noexcept;

    /** Stores a changed scale, limited to minWindowScale .. maxWindowScale, and saves. */
    FileReplace::Result setWindowScaleFactor (float newScale);

    /** Stores a changed corner flag and saves. */
    FileReplace::Result setResizeCorner (bool shouldShowCorner);

    /** The preset name may be read and set on any thread but the audio thread. */
    juce::String getPresetName() const { return presetName.get(); }
    void setPresetName (const juce::String& name) { presetName.set (name); }

    /** [message thread] The preset name for the editor to show; it is never set through this. */
    const juce::Value& getPresetNameValue() const noexcept { return presetName.getValue(); }

    /** The preset file that Save overwrites; empty when there is none. */
    void setCurrentPresetPath (const juce::String& path) { currentPresetPath = path; }

    //==============================================================================
    /** The settings file: $XDG_CONFIG_HOME (else ~/.config) + "KOVA-Plugins/KOVA-Strata2 free.ini"
        on Linux, the application-data folder elsewhere. */
    static juce::File getSettingsFile();

    /** Where the first save after a settings file that could not be read keeps a copy of it. */
    static juce::File getSettingsBackupFile();

    /** A larger settings file is not read (it holds about 2 KB), and its copy keeps this much. */
    static constexpr juce::int64 maxSettingsBytes = 1 << 20;

    /** A folder of the preset tree under the user's documents folder ("KOVA-Plugins/..."). */
    static juce::File getDefaultPresetFolder (const juce::String& relativePath);

    /** The folder named by path, created with its parents when missing; call before writing into it.
        Returns an invalid File for a path that is not absolute or a folder that cannot be made. */
    static juce::File getOrCreateFolder (const juce::String& path);

    //==============================================================================
    // The editor and the preset menus read and write these directly.
    juce::Value presetLocation;
    juce::String currentPresetPath;     // empty: no current preset, Save asks for a name
    juce::String lastPresetSaveFolder;  // where the last save-as went; not kept in the settings file
    std::array<juce::String, numMidiFxPresetFolders> midiFxPresetFolders;
    juce::String stepLfoPresetFolder;
    juce::String mpeEnvPresetFolder;
    bool openGlOn = false;
    int colorMode = 1;  // written to the file, never read back
    int windowWidth = 1140, windowHeight = 650;  // a width below 1 means none stored
    int defaultWindowWidth = 1140, defaultWindowHeight = 650;
    float windowScaleFactor = 1.0f;
    bool resizeCorner = true;
    juce::ValueTree midiMapStateTree;  // "midimap_tp", "midimap_snap", "midimap_trig"

private:
    KovaPresetName presetName { "Preset" };

    bool resolveSettingsPath();
    FileReplace::Contents mergeWithFile (const juce::StringPairArray& values);
    FileReplace::Result keepCopyOfUnreadableFile();
    void readWindowSettings (const juce::PropertySet& file);
    void readMidiMapNotes (const juce::PropertySet& file);
    void readPresetFolders (const juce::PropertySet& file);
    juce::StringPairArray ownValues() const;
    bool changedSinceSaved (const juce::StringPairArray& values, const juce::String& key) const;

    // The file is read and written by us rather than by juce::PropertiesFile, which would open a
    // FIFO in the file's place and parse the text without our limits.
    juce::File settingsPath;                             // resolved at the first load or save
    juce::StringPairArray savedOwnValues { false };      // the own keys as last loaded or saved

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
