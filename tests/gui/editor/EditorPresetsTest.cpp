/*
 * Drives the editor's preset commands against real archives in a scratch folder: saving, saving
 * as, stepping, listing, dropping and loading, along with what the user is told when a save fails.
 * A test sets nextChosenFile to stand in for the file chooser, then sends a menu command, a click
 * or a drop, and answers the call-out if one opens. Results are checked on three sides: the
 * processor's preset name, path and parameters, the bytes on disk, and the number of files left
 * behind. Clicks on the bar buttons arrive as messages, so those steps wait for their effect,
 * while direct calls are checked at once.
 */
#include "PresetEditorFixture.h"

#include <cerrno>

#include "common/SaveLock.h"
#include "harness/MidiCapture.h"
#include "support/PresetArchiveFixtures.h"
#include "support/UnwritableFolder.h"
#include "support/PluginTimers.h"

namespace
{
    using EditorPresets = PresetEditorFixture;

    /** A value of parameter index other than its default, inside its range. */
    float otherValue (const ParameterTable& table, int index)
    {
        // Steps up from the default by one interval, or by a quarter of the range where there is
        // no interval, and steps down instead when that would pass the end. In a range of 0 to 1
        // without an interval, a default of 0.5 gives 0.75 and a default of 0.9 gives 0.65,
        // because 1.15 is too high.
        const auto range = table.getRange (index);
        const auto def = table.getDefault (index);
        const auto step = range.interval > 0.0f ? range.interval : (range.end - range.start) * 0.25f;
        const auto up = def + step;
        return up <= range.end ? up : def - step;
    }

    /** The document without what a later load keeps from before it. */
    std::unique_ptr<juce::XmlElement> comparable (std::unique_ptr<juce::XmlElement> xml)
    {
        // Edits the document it was given and hands the same one back, so a call can be wrapped
        // around a freshly made or freshly read state.
        xml->removeAttribute ("record_leng");
        return xml;
    }
}

TEST_F (EditorPresets, RoundTripThroughSaveAsInitialiseAndTheNextArrow)
{
    const auto& table = processor.getParameterTable();
    const auto snap = table.indexOf ("snapshot_snap");

    // Several snapshots of both sets, then every parameter off its default.
    for (int s : { 3, 5, 1 })
    {
        // The snapshot is selected before the two writes, so that they belong to it: after s = 5
        // the gate is 0.5 and the pitch 5. Different values per snapshot would show up any mix-up
        // between them after the load.
        processor.setParameterByIndex (snap, (float) s);
        processor.setParameterByIndex (table.indexOf ("seq_gate"), 0.1f * (float) s);
        processor.setParameterByIndex (table.indexOf ("hexa_pitch2"), (float) s);
    }

    // The snapshot selector is left out, since writing it here would switch snapshots halfway and
    // split the values between two of them.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (i != snap)
            processor.setParameterByIndex (i, otherValue (table, i));

    processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:40 20 10", nullptr);
    processor.getScaleTree().setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    // The rack order timer's tick is called by hand, so its work on the new order is done before
    // the save without waiting for the message loop.
    processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);
    processor.getUiStateTree().setProperty ("modsnapwndw", 2, nullptr);

    // Picked without an extension; the save adds ".zip".
    nextChosenFile = root.getChildFile ("RoundTrip");
    editor.handleMenuCommand (KovaMainMenuHandler::saveAsCommand);

    const auto saved = root.getChildFile ("RoundTrip.zip");
    ASSERT_TRUE (saved.existsAsFile());
    // Folders are counted too, so the archive must be the one thing the save leaves in the root.
    EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 1);
    const auto savedState = PresetArchive::read (saved);
    ASSERT_NE (savedState, nullptr);
    EXPECT_EQ (savedState->getStringAttribute ("presetName"), "RoundTrip");

    editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand);
    // Proves that the initialise command really changed the state. Otherwise the comparison after
    // the load would pass even if nothing had been loaded.
    EXPECT_FALSE (comparable (processor.createStateXml())->isEquivalentTo (comparable (PresetArchive::read (saved)).get(), false));

    // The saved archive is the sole file in the root, so the next arrow must land on it. The click
    // is a posted message, hence the wait for the path.
    barButton (KovaStrata2_MenuPanel::next).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return processor.currentPresetPath == saved.getFullPathName(); }));

    const auto loaded = comparable (processor.createStateXml());
    const auto expectedState = comparable (PresetArchive::read (saved));

    // Compared attribute by attribute first, so that a failure names the parameter; the whole
    // document, child elements included, follows.
    for (int i = 0; i < expectedState->getNumAttributes(); ++i)
        EXPECT_EQ (loaded->getStringAttribute (expectedState->getAttributeName (i)), expectedState->getAttributeValue (i))
            << expectedState->getAttributeName (i);
    EXPECT_TRUE (loaded->isEquivalentTo (comparable (PresetArchive::read (saved)).get(), false))
        << loaded->toString().substring (0, 400);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return barButton (KovaStrata2_MenuPanel::preset).getButtonText() == "RoundTrip"; }));
}

TEST_F (EditorPresets, ALoadedPresetPlaysTheNotesItWasSavedWith)
{
    // Certain weights and probabilities: the notes depend on the settings alone.
    for (int cell = 1; cell <= 7; ++cell)
        setParam ("hexa_pitch" + juce::String (cell), (float) (cell * 3 % 12));

    setParam ("seq_gate", 0.3f);
    setParam ("fx_tp", 2.0f);

    const auto play = [] (HostHarness& h)
    {
        // Both instances play from song position 0, and sample positions are taken relative to
        // where the harness's own timeline stood, so the two note lists can be compared directly.
        h.transport.playing = true;
        h.transport.ppqPosition = 0.0;
        const auto start = h.getTimelinePosition();
        h.runBars (2.0, 512);
        std::vector<std::pair<juce::int64, int>> notes;

        for (const auto& e : MidiCapture::notesOnly (h.getCaptured()))
            notes.emplace_back (e.sample - start, e.message.getNoteNumber());

        return notes;
    };

    // The same settings restored into a second instance, as a host would.
    HostHarness reference (48000.0, 512);
    // Taken from the live state before anything is written to disk, which makes the reference
    // independent of the preset file.
    reference.restoreState (host.saveState());
    const auto expected = play (reference);
    // Guards against two empty lists comparing as equal.
    ASSERT_GT (expected.size(), 8u);

    nextChosenFile = root.getChildFile ("Notes.zip");
    editor.handleMenuCommand (KovaMainMenuHandler::saveAsCommand);
    editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand);
    // The initialise command has wiped the settings, so the notes played below can come only from
    // the preset that this step loads.
    editor.stepPreset (true);
    EXPECT_EQ (processor.getPresetName(), "Notes");
    EXPECT_EQ (play (host), expected);
}

TEST_F (EditorPresets, SaveAsNamesTheArchiveAndEntryAfterThePickedName)
{
    struct Case
    {
        // The name given in the chooser, the archive expected on disk, and the expected name of
        // the single entry inside it.
        const char* picked;
        const char* archive;
        const char* entry;
    };

    // Only an exact ".zip" is taken off; ".kovapreset" is recognised in any case.
    for (const auto& c : { Case { "new/folder/Bass", "new/folder/Bass.zip", "Bass.kovapreset" },
                           Case { "Keys.zip", "Keys.zip", "Keys.kovapreset" },
                           Case { "Pad.ZIP", "Pad.ZIP.zip", "Pad.ZIP.kovapreset" },
                           Case { "Lead.kovapreset", "Lead.zip", "Lead.kovapreset" },
                           Case { "Bass.KOVAPRESET", "Bass.zip", "Bass.KOVAPRESET" } })
    {
        nextChosenFile = root.getChildFile (c.picked);
        editor.savePreset (true);

        const auto archive = root.getChildFile (c.archive);
        const auto name = archive.getFileNameWithoutExtension();
        ASSERT_TRUE (archive.existsAsFile()) << c.picked;

        {
            // The zip reads from this stream, so the stream is declared first and outlives it. The
            // inner scope closes the file before it is read again below.
            juce::FileInputStream in (archive);
            juce::ZipFile zip (in);
            ASSERT_EQ (zip.getNumEntries(), 1);
            EXPECT_EQ (zip.getEntry (0)->filename, c.entry);
        }

        EXPECT_NE (PresetArchive::read (archive), nullptr) << c.picked;
        EXPECT_EQ (processor.currentPresetPath, archive.getFullPathName());
        // For "new/folder/Bass" this is a folder that the save itself had to create.
        EXPECT_EQ (processor.lastPresetSaveFolder, archive.getParentDirectory().getFullPathName());
        EXPECT_EQ (processor.getPresetName(), name);
    }

    // Nothing but the archives (and the folders made for them).
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*").size(), 5);
}

TEST_F (EditorPresets, SaveOverwritesTheLoadedFileUnderItsOwnName)
{
    // The stored name differs from the file name on purpose: loading shows the stored one, while
    // saving over the file renames the preset to "Lead", after the file.
    const auto lead = writePreset ("Lead.ZIP", "Stored Otherwise");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    editor.loadPresetById (1);
    EXPECT_EQ (processor.getPresetName(), "Stored Otherwise");

    setParam ("seq_gate", 0.9f);
    barButton (KovaStrata2_MenuPanel::save).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return callOut() != nullptr; }));
    EXPECT_EQ (callOut()->getParentComponent(), &editor);
    // Answer 0 overwrites the current file; answer 1, used further down, saves as new.
    answer (0);

    const auto written = PresetArchive::read (lead);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("presetName"), "Lead");
    EXPECT_FLOAT_EQ ((float) written->getDoubleAttribute ("seq_gate"), 0.9f);
    // The file keeps its ".ZIP" spelling; a second archive beside it would raise the count to 2.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*").size(), 1);
    EXPECT_EQ (chooserOpenings, 0);

    // "Save as new" goes to the chooser instead.
    barButton (KovaStrata2_MenuPanel::save).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return callOut() != nullptr; }));
    answer (1);
    EXPECT_EQ (chooserOpenings, 1);
}

TEST_F (EditorPresets, WithoutACurrentPresetBothAnswersAskForAName)
{
    // With no file to overwrite, answer 0 leads to the chooser just as answer 1 does. One opening
    // per round gives 1 after the first and 2 after the second, which is choice + 1.
    for (int choice : { 0, 1 })
    {
        barButton (KovaStrata2_MenuPanel::save).triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this] { return callOut() != nullptr; }));
        auto* question = findChild<KovaOverWritePresetWndw> (*callOut());
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getText(), "Overwrite existing file?");
        EXPECT_EQ (question->getWidth(), 216);
        EXPECT_EQ (question->getHeight(), 114);
        answer (choice);
        EXPECT_EQ (chooserOpenings, choice + 1);
    }
}

TEST_F (EditorPresets, SaveAsAsksBeforeReplacingAnotherExistingPreset)
{
    const auto bass = writePreset ("Bass.zip", "Bass");
    // Kept as raw bytes, so that even a rewrite with the same settings would be noticed if the
    // archive came out differently.
    const auto before = bytesOf (bass);

    // "Bass" is not "Bass.zip": the chooser did not warn, so the editor asks.
    nextChosenFile = root.getChildFile ("Bass");
    editor.savePreset (true);
    ASSERT_NE (callOut(), nullptr);
    EXPECT_EQ (bytesOf (bass), before);

    // Declining goes back to the chooser, the second opening, and leaves the existing preset as it
    // was.
    answer (1);
    EXPECT_EQ (chooserOpenings, 2);
    EXPECT_EQ (bytesOf (bass), before);

    nextChosenFile = root.getChildFile ("Bass");
    editor.savePreset (true);
    // Changed while the question is still open: the file must hold 0.75, the value at the time of
    // the answer and not at the time the question was asked.
    setParam ("seq_gate", 0.75f);
    answer (0);
    EXPECT_FLOAT_EQ ((float) PresetArchive::read (bass)->getDoubleAttribute ("seq_gate"), 0.75f);
    EXPECT_EQ (processor.currentPresetPath, bass.getFullPathName());
}

TEST_F (EditorPresets, AFailedOverwriteKeepsTheOldFileAndName)
{
    const auto lead = writePreset ("Lead.zip", "Lead");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    editor.loadPresetById (1);
    const auto before = bytesOf (lead);

    // Stands in for the writer and reports a full disk without touching the file, so the error
    // path runs without filling a real one.
    editor.presetFileWriter = [] (const juce::File&, const juce::MemoryBlock&) { return FileReplace::Result { ENOSPC }; };

    setParam ("seq_gate", 0.9f);
    // The marked name is set directly instead of waiting for the editor to notice the edit. It
    // must survive, because the change has still not been saved.
    processor.setPresetName ("Lead*");
    editor.handleMenuCommand (KovaMainMenuHandler::saveCommand);

    EXPECT_EQ (bytesOf (lead), before);
    EXPECT_EQ (processor.getPresetName(), "Lead*");
    // Counts folders as well as files, so a leftover temporary item of either kind would fail
    // here.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles | juce::File::findDirectories, true, "*").size(), 1);
    EXPECT_EQ (callOutMessage(), "The disk is full");
}

TEST_F (EditorPresets, AFailedSaveAsSaysWhyAndChangesNothingCurrent)
{
    const auto lead = writePreset ("Lead.zip", "Lead");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    editor.loadPresetById (1);
    processor.setPresetName ("Lead*");

    const UnwritableFolder unwritable (scratch.getFolder());

    // Each pair holds a target that cannot be written and the message expected for it. The name,
    // the current path and the number of files must stay the same after every attempt.
    for (const auto& [picked, message] : unwritable.failingSaves (root, "Bass"))
    {
        nextChosenFile = picked;
        editor.handleMenuCommand (KovaMainMenuHandler::saveAsCommand);

        EXPECT_EQ (callOutMessage(), message);
        EXPECT_EQ (processor.getPresetName(), "Lead*");
        EXPECT_EQ (processor.currentPresetPath, lead.getFullPathName());
        EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*").size(), 1) << message;
        // Closed before the next attempt, so that the next message read belongs to that attempt.
        dismissCallOut();
    }
}

// The settings folder replaced by a file: no settings can be written there, by root either.
TEST_F (EditorPresets, AFailedSettingsSaveSaysWhy)
{
    const auto settingsFolder = PluginSettingState::getSettingsFile().getParentDirectory();
    ASSERT_TRUE (settingsFolder.deleteRecursively());
    ASSERT_TRUE (settingsFolder.replaceWithText ("a file where a folder would be"));

    // Used here because it makes the editor save its settings, which now has to fail.
    editor.handleMenuCommand (KovaMainMenuHandler::lastScaleCommand);
    EXPECT_EQ (callOutMessage(), "The folder cannot be written");

    dismissCallOut();
    // Removes the file that blocks the path, so that later tests can have their settings folder
    // there again.
    ASSERT_TRUE (settingsFolder.deleteFile());
}

TEST_F (EditorPresets, AKeyMapThatCannotBeSavedSaysWhy)
{
    // Another instance's save holds the settings file's turn for longer than a save waits.
    ASSERT_TRUE (processor.saveSettings().wasOk());
    const auto before = processor.midiMapStateTree.getProperty ("midimap_snap");

    {
        // A wait of zero takes the turn at once or not at all; the check that follows makes sure
        // it is really held.
        const SaveLock otherSave (PluginSettingState::getSettingsFile(), std::chrono::milliseconds (0));
        ASSERT_EQ (otherSave.getState(), SaveLock::State::held);
        // Changing the key map triggers a save by itself. It has to happen inside this scope,
        // while the other save still holds the turn.
        processor.midiMapStateTree.setProperty ("midimap_snap", 40, nullptr);
    }

    EXPECT_EQ (callOutMessage(), "The file could not be saved");
    dismissCallOut();
    // Put back after the lock is released, so the changed key does not stay in the map.
    processor.midiMapStateTree.setProperty ("midimap_snap", before, nullptr);
}

TEST_F (EditorPresets, RefusedFilesChangeNothingAndSaveLeavesThemAlone)
{
    const auto good = writePreset ("Good.zip", "Good");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    editor.loadPresetById (1);
    setParam ("seq_gate", 0.8f);
    // The star appears some time after the edit. Waiting for it keeps a late rename from being
    // mistaken for an effect of the refused files.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.getPresetName().endsWith ("*"); }));

    // The envelope editor re-stores the loaded points and table a few hundred milliseconds later.
    ASSERT_TRUE (runMessageLoopPastPluginTimers());

    const auto text = stateText();
    const auto name = processor.getPresetName();

    // Every archive is tried both as a direct load and as a drop. They overwrite the same
    // Hostile.zip, so the root holds two files throughout: that one and Good.zip.
    for (const auto& c : PresetArchiveFixtures::hostileArchives())
    {
        const auto file = root.getChildFile ("Hostile.zip");
        ASSERT_TRUE (file.replaceWithData (c.archive.getData(), c.archive.getSize()));
        EXPECT_FALSE (editor.loadPresetFile (file)) << c.name;
        editor.filesDropped ({ file.getFullPathName() }, 0, 0);
        dispatchPendingMessages();

        EXPECT_EQ (stateText(), text) << c.name;
        EXPECT_EQ (processor.getPresetName(), name) << c.name;
        EXPECT_EQ (processor.currentPresetPath, good.getFullPathName()) << c.name;
        EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 2) << c.name;
    }

    // Made current by the list, but never loaded: Save asks for a name and leaves it alone.
    const auto hostile = root.getChildFile ("Hostile.zip");
    const auto hostileBytes = bytesOf (hostile);
    editor.rebuildPresetList (menu, root, {});
    // The list is rebuilt to take in the new file, which comes second after Good.zip. Picking it
    // moves the current path even though the load is refused.
    editor.loadPresetById (2);
    EXPECT_EQ (processor.currentPresetPath, hostile.getFullPathName());
    editor.handleMenuCommand (KovaMainMenuHandler::saveCommand);
    EXPECT_EQ (chooserOpenings, 1);
    EXPECT_EQ (bytesOf (hostile), hostileBytes);
}

TEST_F (EditorPresets, Utf16PresetsLoadAndDropsLoadTheFirstFileOnly)
{
    const auto wide = root.getChildFile ("Wide.zip");
    const auto data = PresetArchiveFixtures::utf16Archive ("Wide");
    ASSERT_TRUE (wide.replaceWithData (data.getData(), data.getSize()));
    const auto lead = writePreset ("Lead.ZIP", "Lead");

    editor.filesDropped ({ wide.getFullPathName(), lead.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.getPresetName(), "Wide");
    // The gate value stored in the wide archive, which shows that its settings were read and not
    // just its name.
    EXPECT_FLOAT_EQ (param ("seq_gate"), 0.25f);

    // A drop is a preset by its exact ".zip" only, and never changes the current path.
    editor.filesDropped ({ lead.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor.getPresetName(), "Wide");

    const auto lowerLead = root.getChildFile ("Lead.zip");
    ASSERT_TRUE (lead.moveFileTo (lowerLead));
    editor.filesDropped ({ lowerLead.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor.getPresetName(), "Lead");
    EXPECT_TRUE (processor.currentPresetPath.isEmpty());

    // Another extension and an empty drop are both ignored, leaving the last loaded preset in
    // place.
    editor.filesDropped ({ root.getChildFile ("notes.txt").getFullPathName() }, 0, 0);
    editor.filesDropped ({}, 0, 0);
    EXPECT_EQ (processor.getPresetName(), "Lead");
}
