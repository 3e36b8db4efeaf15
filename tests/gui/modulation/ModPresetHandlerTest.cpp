/*
 * Drives the preset handler base class through a small fake handler: building the menu, saving,
 * loading, clipboard and folder settings. A test puts files into a scratch folder, queues the
 * answers that the hooks of ModPresetFixture will give, passes a menu id to handleMenuResult and
 * then checks files, handler state and recorded calls. The hooks answer inside that call, so
 * answers must be set before it and results can be read right after. Ids of listed presets follow
 * presetFileList, so a test that loads by id opens the menu first.
 */
#include "ModPresetFixture.h"

#include "gui/modulation/ModPresetHandlerBase.h"
#include "support/UnwritableFolder.h"

#include <unistd.h>

namespace
{
    /** A step-LFO twin reduced to one row: its document is "steplfo3" (file) or "steplfo"
        (clipboard) with "presetname" and a "stepwave" child. */
    struct FakeStepLfoHandler : public juce::Component,
                                public ModPresetHandlerBase
    {
        // The extension includes its dot. It decides which files are listed, the chooser's pattern
        // and what is appended to a chosen name.
        FakeStepLfoHandler() : ModPresetHandlerBase (Kind::stepLfo, ".kovastplfo3") {}

        juce::Component& getPresetOwner() override { return *this; }

        // The tag depends on the destination, which lets the tests tell a file document from a
        // clipboard one.
        std::unique_ptr<juce::XmlElement> createPresetXml (bool forFile, const juce::String& name) override
        {
            auto xml = std::make_unique<juce::XmlElement> (forFile ? "steplfo3" : "steplfo");
            xml->setAttribute ("presetname", name);
            // The parent element takes ownership of the child, hence the release.
            xml->addChildElement (steps.createXml().release());
            return xml;
        }

        void applyPresetXml (const juce::XmlElement& preset, bool fromClipboard) override
        {
            // Only the first child is read. A document without one keeps the present steps but
            // still counts as applied.
            if (auto* child = preset.getChildElement (0))
                steps = juce::ValueTree::fromXml (*child);

            // Lets a test prove that a refused document never got as far as this method.
            ++applied;
            lastFromClipboard = fromClipboard;
        }

        // The start value 0.5 differs from the 0.25 of stepDocument and the 0.125 of the pasted
        // text, so reading either of those proves that the document was applied.
        juce::ValueTree steps { "stepwave", { { "vl1", 0.5 } } };
        int applied = 0;
        bool lastFromClipboard = false;
    };

    const juce::String stepDocument = "<steplfo3 presetname=\"P\"><stepwave vl1=\"0.25\"/></steplfo3>";

    // Joins the fake handler to the open editor and points the step-LFO folder setting at the
    // scratch preset folder.
    struct StepPresetFixture : public ModPresetFixture
    {
        StepPresetFixture()
        {
            editor->addChildComponent (handler);
            processor.stepLfoPresetFolder = folder.getFullPathName();
            // Until this call the folder is only a path, as ModPresetFixture derives the name
            // without creating anything.
            folder.createDirectory();
        }

        // The handler belongs to this fixture and the editor to a base, so the handler is
        // destroyed first. It is detached while both still exist.
        ~StepPresetFixture() override { editor->removeChildComponent (&handler); }

        // Building the menu also brings handler.presetFileList up to date, and some tests call
        // this for that effect alone.
        juce::PopupMenu menu()
        {
            juce::PopupMenu m;
            handler.buildPresetMenu (m);
            return m;
        }

        /** id and text of each item of a menu level, separators left out. */
        static std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& m)
        {
            std::vector<std::pair<int, juce::String>> items;

            for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
                if (! it.getItem().isSeparator)
                    items.emplace_back (it.getItem().itemID, it.getItem().text);

            return items;
        }

        // Gives the sub-menu of the first item with this title, or null if there is no such item
        // or it has no sub-menu. The menu owns the result, so the pointer must not outlive m or a
        // new assignment to it.
        static const juce::PopupMenu* subMenu (const juce::PopupMenu& m, const juce::String& title)
        {
            for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
                if (it.getItem().text == title)
                    return it.getItem().subMenu.get();

            return nullptr;
        }

        FakeStepLfoHandler handler;
    };

    using Items = std::vector<std::pair<int, juce::String>>;
}

// Sub-folders at every depth appear side by side in one level: "c", which lies in "a", follows it
// directly. Ignoring case puts "a" before "B", where plain character order would do the reverse.
TEST_F (StepPresetFixture, TheMenuListsSubFoldersFlatSortedIgnoringCaseThenTheTopFiles)
{
    folder.getChildFile ("a").createDirectory();
    folder.getChildFile ("B").createDirectory();
    makeFile ("x.kovastplfo3", stepDocument);
    makeFile ("a/c/y.kovastplfo3", stepDocument);
    // Has another extension, so it must show up neither in the sub-menu of "c" nor in the file
    // list.
    makeFile ("a/c/other.kovampe", stepDocument);

    auto m = menu();
    EXPECT_EQ (itemsOf (m), (Items { { 1000, "Save" }, { 1001, "Save as..." }, { 1002, "Copy to Clipboard" },
                                     { 1003, "Paste From Clipboard" }, { 0, "a" }, { 0, "c" }, { 0, "B" }, { 1007, "x" },
                                     { 1004, "Open Preset Folder" }, { 1005, "Set Preset Folder" } }));
    ASSERT_NE (subMenu (m, "c"), nullptr);
    // Preset ids start at 1006 and count through the sub-folders before the top files, so y gets
    // 1006 and x gets 1007, although x was made first.
    EXPECT_EQ (itemsOf (*subMenu (m, "c")), (Items { { 1006, "y" } }));
    EXPECT_TRUE (itemsOf (*subMenu (m, "a")).empty());
    EXPECT_TRUE (itemsOf (*subMenu (m, "B")).empty());
    // The list has the order of the ids: the entry at index i belongs to id 1006 + i.
    EXPECT_EQ (handler.presetFileList, (juce::StringArray { folder.getChildFile ("a/c/y.kovastplfo3").getFullPathName(),
                                                            folder.getChildFile ("x.kovastplfo3").getFullPathName() }));

    // A hidden file is listed in a sub-folder, never at the top.
    makeFile ("B/.h.kovastplfo3", stepDocument);
    makeFile (".t.kovastplfo3", stepDocument);
    // makeFile writes past the handler, so the list has to be told of a new file. Otherwise the
    // next menu would reuse the list it already has.
    handler.presetList.noteSaved (folder.getChildFile ("B/.h.kovastplfo3").getFullPathName());
    m = menu();
    EXPECT_EQ (itemsOf (*subMenu (m, "B")), (Items { { 1007, ".h" } }));
    // The three are y, .h and x. The hidden .t at the top is missing.
    EXPECT_EQ (handler.presetFileList.size(), 3);

    // Without a folder setting there is no list, and old ids load nothing.
    processor.stepLfoPresetFolder = {};
    // What remains are the six fixed commands, ids 1000 to 1005.
    EXPECT_EQ (itemsOf (menu()).size(), 6u);
    EXPECT_TRUE (handler.presetFileList.isEmpty());
}

// Sets up four links: one back to the preset folder itself, two that lead out of it and one to a
// sub-folder that is also reached directly.
TEST_F (StepPresetFixture, TheFolderWalkFollowsLinksOnlyIntoThePresetFolderAndOnce)
{
    ScratchFolder elsewhere;
    elsewhere.getFolder().getChildFile ("far.kovastplfo3").replaceWithText (stepDocument);
    makeFile ("a/near.kovastplfo3", stepDocument);
    // Following this link would lead back to the start of the walk and round again without end.
    ASSERT_EQ (symlink (folder.getFullPathName().toRawUTF8(), folder.getChildFile ("a/loop").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (elsewhere.getFolder().getFullPathName().toRawUTF8(), folder.getChildFile ("linked").getFullPathName().toRawUTF8()), 0);
    // The root folder contains the preset folder, but it is not inside it, so this link counts as
    // leading out.
    ASSERT_EQ (symlink ("/", folder.getChildFile ("root").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (folder.getChildFile ("a").getFullPathName().toRawUTF8(), folder.getChildFile ("b").getFullPathName().toRawUTF8()), 0);

    // "a" comes first and is walked once: its link "b" and the links out are skipped.
    const auto m = menu();
    // Index 4 is the first entry after the four commands at the top. With "Open Preset Folder"
    // right behind it, no second folder and no top file can have been listed.
    EXPECT_EQ (itemsOf (m)[4], (std::pair<int, juce::String> { 0, "a" }));
    EXPECT_EQ (itemsOf (m)[5], (std::pair<int, juce::String> { 1004, "Open Preset Folder" }));
    EXPECT_EQ (handler.presetFileList, juce::StringArray (folder.getChildFile ("a/near.kovastplfo3").getFullPathName()));
}

// Counts the folder walks to show when the list is reused and when it is built anew.
TEST_F (StepPresetFixture, TheMenuAndTheArrowsKeepTheListAndTheMenuSaysWhenItIsCutShort)
{
    makeFile ("a.kovastplfo3", stepDocument);
    makeFile ("b.kovastplfo3", stepDocument);
    juce::String deep;

    // Makes a path of 33 nested folders, one more than the 32 levels named in the note.
    for (int i = 0; i < 33; ++i)
        deep << "d/";

    makeFile (deep + "unlisted.kovastplfo3", stepDocument);

    int walks = 0;
    // The replacement still does the real walk and only counts it. It must be in place before the
    // first menu is built.
    handler.presetList.walkFolder = [&walks] (const juce::File& f, const PresetFolderWalk::Limits& limits)
    {
        ++walks;
        return PresetFolderWalk::walk (f, limits);
    };

    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const auto items = itemsOf (menu());
    ASSERT_GE (items.size(), 3u);
    // The last two items are the folder commands, so the note stands third from the end, directly
    // after the presets.
    EXPECT_EQ (items[items.size() - 3], (std::pair<int, juce::String> { handler.presetList.getCutShortNoteId(),
                                                                        "List cut short: folders more than 32 levels deep" }));
    EXPECT_EQ (handler.presetFileList, (juce::StringArray { path ("a.kovastplfo3"), path ("b.kovastplfo3") }));

    // A file copied in behind the menu's back stays out, also for the arrows.
    makeFile ("c.kovastplfo3", stepDocument);
    menu();
    // The list still holds a and b, so the step forward from b wraps round to index 0. Had c been
    // picked up, the result would be 2.
    EXPECT_EQ (handler.adjacentPresetIndex (true, path ("b.kovastplfo3")), 0);
    EXPECT_EQ (walks, 1);

    // A listed file that went away: the arrow walks again and steps through what there is.
    ASSERT_TRUE (folder.getChildFile ("b.kovastplfo3").deleteFile());
    // In the old list the neighbour of a was b, which is gone. The new walk finds a and c, so
    // index 1 now means c.
    EXPECT_EQ (handler.adjacentPresetIndex (true, path ("a.kovastplfo3")), 1);
    EXPECT_EQ (walks, 2);
    EXPECT_EQ (handler.presetFileList, (juce::StringArray { path ("a.kovastplfo3"), path ("c.kovastplfo3") }));

    // A save that adds a file: the next opening walks again.
    nextChosen.push_back (folder.getChildFile ("e"));
    handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);
    menu();
    EXPECT_EQ (walks, 3);
    EXPECT_EQ (handler.presetFileList.size(), 3);
}

// With currentPresetPath empty, Save has nothing to replace and takes the route of Save as,
// including the chooser.
TEST_F (StepPresetFixture, SaveWithNoCurrentFileAsksForANewOne)
{
    // The name of the chosen file must win over this one, both in the document and in the handler.
    handler.presetName = "old";
    nextChosen = { folder.getChildFile ("S") };
    handler.handleMenuResult (ModPresetHandlerBase::saveId, nullptr);

    ASSERT_EQ (chooserRequests.size(), 1u);
    EXPECT_EQ (chooserRequests[0].title, "save preset as...");
    EXPECT_EQ (chooserRequests[0].pattern, "*.kovastplfo3");
    EXPECT_EQ (chooserRequests[0].start, folder);
    EXPECT_TRUE (chooserRequests[0].saving);

    const auto saved = folder.getChildFile ("S.kovastplfo3");
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "steplfo3");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "S");
    // Checks the raw text, because parsing would hide the XML declaration and its CRLF line end.
    EXPECT_TRUE (saved.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ (handler.currentPresetPath, saved.getFullPathName());
    EXPECT_EQ (handler.lastSaveFolder, folder.getFullPathName());
    EXPECT_EQ (handler.presetName.toString(), "S");
}

// Only the handler's own extension counts as one. Any other ending is treated as part of the name,
// so "name.xml" becomes "name.xml.kovastplfo3" and the preset is called "name.xml".
TEST_F (StepPresetFixture, SaveAsKeepsItsExtensionInAnyCaseAndAppendsItOtherwise)
{
    const std::pair<const char*, const char*> cases[] = { { "name.KOVASTPLFO3", "name.KOVASTPLFO3" },
                                                          { "name.xml", "name.xml.kovastplfo3" },
                                                          { "a.txt", "a.txt.kovastplfo3" } };

    for (const auto& [chosen, written] : cases)
    {
        nextChosen = { folder.getChildFile (chosen) };
        handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);
        EXPECT_TRUE (folder.getChildFile (written).existsAsFile()) << chosen;
        EXPECT_EQ (handler.presetName.toString(), folder.getChildFile (written).getFileNameWithoutExtension()) << chosen;
    }

    // With its extension the name may name a file that exists: asked first, dismissing writes nothing.
    const auto before = folder.getChildFile ("name.xml.kovastplfo3").loadFileAsString();
    // Changes the state so that an unwanted write would show up as a different file text.
    handler.steps.setProperty ("vl1", 0.75, nullptr);
    nextChosen = { folder.getChildFile ("name.xml") };
    handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);
    // The count covers the whole test, so the three saves to new names in the loop asked nothing.
    // overwriteAnswer is still -1, which leaves this question unanswered.
    EXPECT_EQ (overwriteQuestions, 1);
    EXPECT_EQ (folder.getChildFile ("name.xml.kovastplfo3").loadFileAsString(), before);
}

// Covers the three outcomes of Save with a current file: the user cancels, the user agrees, or the
// file can no longer be read as a preset.
TEST_F (StepPresetFixture, SaveReplacesOnlyACurrentFileThatStillReads)
{
    const auto current = makeFile ("cur.kovastplfo3", stepDocument);
    handler.currentPresetPath = current.getFullPathName();
    // The file itself says "P", so finding "Kept" in it later proves that it was rewritten with
    // the handler's name.
    handler.presetName = "Kept";

    // Cancel leaves the file alone and asks for nothing else.
    handler.handleMenuResult (ModPresetHandlerBase::saveId, nullptr);
    EXPECT_EQ (replaceQuestions, 1);
    EXPECT_EQ (current.loadFileAsString(), stepDocument);
    EXPECT_TRUE (chooserRequests.empty());

    replaceAnswer = true;
    handler.handleMenuResult (ModPresetHandlerBase::saveId, nullptr);

    EXPECT_EQ (replaceQuestions, 2);
    // Agreeing to replace the file is enough: the separate overwrite question of Save as does not
    // follow.
    EXPECT_EQ (overwriteQuestions, 0);
    EXPECT_TRUE (chooserRequests.empty());
    EXPECT_EQ (juce::parseXML (current)->getStringAttribute ("presetname"), "Kept");
    EXPECT_EQ (handler.currentPresetPath, current.getFullPathName());

    // A current file that no longer reads as a preset is not replaced: Save works as Save as.
    current.replaceWithText ("not a preset");
    // No answer is queued, so the chooser returns an empty file and the save ends without writing.
    handler.handleMenuResult (ModPresetHandlerBase::saveId, nullptr);
    EXPECT_EQ (replaceQuestions, 2);
    EXPECT_EQ (chooserRequests.size(), 1u);
    EXPECT_EQ (current.loadFileAsString(), "not a preset");
}

// Neither the folder setting nor lastSaveFolder has a value at first, so the chooser has no place
// to start and the notice takes its place.
TEST_F (StepPresetFixture, SaveAsWithNoFolderSaysThePresetFolderIsMissing)
{
    processor.stepLfoPresetFolder = {};
    handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);
    EXPECT_EQ (folderNotFoundNotices, 1);
    EXPECT_TRUE (chooserRequests.empty());

    // The folder of an earlier Save as comes first.
    handler.lastSaveFolder = folder.getFullPathName();
    handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);
    ASSERT_EQ (chooserRequests.size(), 1u);
    // The folder setting is still empty, so this start can only come from lastSaveFolder.
    EXPECT_EQ (chooserRequests[0].start, folder);
}

TEST_F (StepPresetFixture, CopyAndPasteGoThroughTheClipboardText)
{
    handler.presetName = "Clip";
    handler.handleMenuResult (ModPresetHandlerBase::copyId, nullptr);
    const auto copied = juce::parseXML (clipboard);
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->getTagName(), "steplfo");
    EXPECT_EQ (copied->getStringAttribute ("presetname"), "Clip");

    // Replaces the copied text with other values, as pasting the handler's own copy back would
    // change nothing visible.
    clipboard = "<steplfo presetname=\"Pasted\"><stepwave vl1=\"0.125\"/></steplfo>";
    handler.handleMenuResult (ModPresetHandlerBase::pasteId, nullptr);
    EXPECT_EQ (handler.applied, 1);
    EXPECT_TRUE (handler.lastFromClipboard);
    EXPECT_EQ ((double) handler.steps["vl1"], 0.125);
    // The fake's applyPresetXml leaves the name alone, so it is the base class that takes it from
    // the document.
    EXPECT_EQ (handler.presetName.toString(), "Pasted");
}

TEST_F (StepPresetFixture, RefusedClipboardTextsChangeNothing)
{
    // In order: empty, not XML, cut off inside a tag, cut off inside an attribute, a document type
    // that declares an entity, and a text that is too long. The last one is well formed with the
    // right tag, but its attribute alone has 1,048,577 characters.
    const juce::String refused[] = { "", "not xml at all", "<steplfo presetname=\"x\"><stepwave", "<steplfo presetname=",
                                     "<!DOCTYPE d [<!ENTITY e \"x\">]><steplfo presetname=\"&e;\"/>",
                                     "<steplfo presetname=\"" + juce::String::repeatedString ("x", (1 << 20) + 1) + "\"/>" };
    handler.presetName = "Before";

    for (const auto& text : refused)
    {
        clipboard = text;
        handler.handleMenuResult (ModPresetHandlerBase::pasteId, nullptr);
        // Only the start of the text goes into a failure message, as the last one has over a
        // million characters.
        EXPECT_EQ (handler.applied, 0) << text.substring (0, 40);
        EXPECT_EQ (handler.presetName.toString(), "Before");
    }
}

TEST_F (StepPresetFixture, LoadingAListedFileAppliesItAndAVanishedOneChangesNothing)
{
    const auto file = makeFile ("p.kovastplfo3", stepDocument);
    const auto gone = makeFile ("q.kovastplfo3", stepDocument);
    // The list is built while both files exist, so p has the first preset id and q the second, and
    // q keeps its id after it is deleted.
    menu();
    gone.deleteFile();

    // The vanished file is tried first, while the count is still 0 and the path still empty, so
    // the slightest change would show.
    handler.handleMenuResult (ModPresetHandlerBase::firstPresetId + 1, nullptr);
    EXPECT_EQ (handler.applied, 0);
    EXPECT_TRUE (handler.currentPresetPath.isEmpty());

    handler.handleMenuResult (ModPresetHandlerBase::firstPresetId, nullptr);
    EXPECT_EQ (handler.applied, 1);
    EXPECT_FALSE (handler.lastFromClipboard);
    EXPECT_EQ ((double) handler.steps["vl1"], 0.25);
    EXPECT_EQ (handler.presetName.toString(), "P");
    EXPECT_EQ (handler.currentPresetPath, file.getFullPathName());

    // The list has two entries, so this id lies beyond its end and is ignored.
    handler.handleMenuResult (ModPresetHandlerBase::firstPresetId + 7, nullptr);
    EXPECT_EQ (handler.applied, 1);
}

TEST_F (StepPresetFixture, OpenPresetFolderOpensItOrSaysItIsMissing)
{
    handler.handleMenuResult (ModPresetHandlerBase::openFolderId, nullptr);
    EXPECT_EQ (openedFolders, std::vector<juce::File> { folder });

    // The setting has a value here, but no such folder exists. That gives the same notice as an
    // empty setting does for Save as.
    processor.stepLfoPresetFolder = folder.getChildFile ("missing").getFullPathName();
    handler.handleMenuResult (ModPresetHandlerBase::openFolderId, nullptr);
    EXPECT_EQ (folderNotFoundNotices, 1);
    EXPECT_EQ (openedFolders.size(), 1u);
}

TEST_F (StepPresetFixture, SetPresetFolderStoresAndSavesTheSetting)
{
    // Kept for comparison: choosing a folder for step LFOs must not move the one for MPE
    // envelopes.
    const auto envelopeFolder = processor.mpeEnvPresetFolder;
    const auto chosen = scratch.getFolder().getChildFile ("elsewhere");
    chosen.createDirectory();
    nextChosen = { chosen };
    handler.handleMenuResult (ModPresetHandlerBase::setFolderId, nullptr);

    ASSERT_EQ (chooserRequests.size(), 1u);
    EXPECT_EQ (chooserRequests[0].title, "Select Preset Folder");
    // The chooser starts in the parent of the present preset folder, which shows that folder among
    // its neighbours.
    EXPECT_EQ (chooserRequests[0].start, scratch.getFolder());
    EXPECT_FALSE (chooserRequests[0].saving);
    EXPECT_EQ (processor.stepLfoPresetFolder, chosen.getFullPathName());
    EXPECT_EQ (processor.mpeEnvPresetFolder, envelopeFolder);

    juce::PropertiesFile::Options options;
    // Opens the settings file afresh, so the value must have reached the disk and not only the
    // processor's memory.
    juce::PropertiesFile saved (PluginSettingState::getSettingsFile(), options);
    EXPECT_EQ (saved.getValue ("presetLocation_steplfo"), chosen.getFullPathName());
}

// The path, folder and name of the current preset may change only after a successful write.
// Otherwise a later Save would aim at a file that was never written.
TEST_F (StepPresetFixture, AFailedWriteSaysWhyAndLeavesThePresetStateAsItWas)
{
    const UnwritableFolder unwritable (scratch.getFolder());
    const auto saved = makeFile ("Saved.kovastplfo3", stepDocument);
    handler.currentPresetPath = saved.getFullPathName();
    handler.lastSaveFolder = folder.getFullPathName();
    handler.presetName = "Before";


    // Each pair holds a file to choose and the message that its failed save must produce.
    for (const auto& [chosen, message] : unwritable.failingSaves (folder, "S"))
    {
        // Cleared each round, so the comparison below demands exactly one message per failed save.
        saveFailures.clear();
        nextChosen = { chosen };
        handler.handleMenuResult (ModPresetHandlerBase::saveAsId, nullptr);

        EXPECT_EQ (saveFailures, juce::StringArray (message)) << saveFailures.joinIntoString (" | ");
        EXPECT_EQ (handler.currentPresetPath, saved.getFullPathName());
        EXPECT_EQ (handler.lastSaveFolder, folder.getFullPathName());
        EXPECT_EQ (handler.presetName.toString(), "Before");
    }
}
