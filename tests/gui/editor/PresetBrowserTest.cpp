/*
 * Runs the editor's preset list against real files in scratch folders: how a folder tree becomes a
 * menu with ids, how the arrows step through it, where the walk stops, and when the folder is read
 * again. Most tests write files, call rebuildPresetList and compare the menu with the paths the
 * editor keeps for its ids. Small helpers turn a menu into plain Item values for that comparison.
 * Some tests replace the list's walkFolder function, to count the walks or to alter their result.
 */
#include "PresetEditorFixture.h"

namespace
{
    using PresetBrowser = PresetEditorFixture;

    // A plain copy of the menu fields that matter here, so that a whole menu can be compared in
    // one assertion.
    struct Item
    {
        juce::String text;
        int id;
        bool enabled, ticked, isSubMenu;

        bool operator== (const Item& o) const
        {
            return text == o.text && id == o.id && enabled == o.enabled && ticked == o.ticked && isSubMenu == o.isSubMenu;
        }
    };

    // GoogleTest finds this function through the namespace of Item and uses it to print a readable
    // failure, so it must stay beside the struct.
    void PrintTo (const Item& i, std::ostream* os)
    {
        *os << i.text << " #" << i.id << (i.enabled ? "" : " disabled") << (i.ticked ? " ticked" : "")
            << (i.isSubMenu ? " sub" : "");
    }

    /** The menu's items in order, sub-menus walked depth first after their own item. */
    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked, item.subMenu != nullptr });
        }

        return items;
    }

    // The menu's own items, without going into sub-menus. Unlike itemsOf, it works out the enabled
    // state of a sub-menu from its content, so an empty folder counts as disabled whatever its own
    // flag says.
    std::vector<Item> topLevelOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            // The first next() on a fresh iterator tells whether the sub-menu holds anything.
            const auto hasItems = item.subMenu != nullptr && juce::PopupMenu::MenuItemIterator (*item.subMenu).next();
            items.push_back ({ item.text, item.itemID, item.subMenu == nullptr || hasItems, item.isTicked,
                               item.subMenu != nullptr });
        }

        return items;
    }

    // The menu's final item, where the note about a shortened list belongs. An empty menu gives an
    // Item with no text and id 0.
    Item lastTopLevelItem (const juce::PopupMenu& menu)
    {
        Item last {};

        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            last = { item.text, item.itemID, item.isEnabled, item.isTicked, item.subMenu != nullptr };
        }

        return last;
    }
}

TEST_F (PresetBrowser, ListsSubFoldersFirstThenFilesWithIdsInThatOrder)
{
    // Ids count presets only, depth first: a1 inside A gets 1 and c gets 2, while the folders keep
    // id 0.
    const auto a1 = writePreset ("A/a1.zip", "a1");
    root.getChildFile ("B").createDirectory();
    const auto c = writePreset ("c.zip", "c");
    root.getChildFile (".hidden.zip").create();
    root.getChildFile ("notes.txt").create();

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, c.getFullPathName());

    // B has no items: the popup shows it disabled.
    EXPECT_EQ (topLevelOf (menu), (std::vector<Item> { { "A", 0, true, false, true }, { "B", 0, false, false, true },
                                                       { "c", 2, true, true, false } }));
    // Index 1 is the first entry inside A, because the recursive walk puts a folder's content
    // right after the folder.
    EXPECT_EQ (itemsOf (menu)[1], (Item { "a1", 1, true, false, false }));
    EXPECT_EQ (editor.getPresetFile (1), a1.getFullPathName());
    EXPECT_EQ (editor.getPresetFile (2), c.getFullPathName());
    // Ids start at 1, so 0 and 3 fall on either side of the two presets and give an empty path.
    EXPECT_TRUE (editor.getPresetFile (0).isEmpty());
    EXPECT_TRUE (editor.getPresetFile (3).isEmpty());

    // A listed file that went away loads nothing.
    a1.deleteFile();
    // The id is still in the list, so the file's existence has to be checked at the lookup and not
    // only during the walk.
    EXPECT_TRUE (editor.getPresetFile (1).isEmpty());
}

TEST_F (PresetBrowser, SortsIgnoringCaseAndTakesExtensionsInAnyCase)
{
    // The names are written out of order and in mixed case: a case-sensitive sort would put B and
    // C before a.
    for (const auto* name : { "z.zip", "B.ZIP", "a.zip", "C.Zip" })
        writePreset (name, name);

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});

    juce::StringArray texts;

    for (const auto& item : itemsOf (menu))
        texts.add (item.text);

    // The comparison is case-sensitive, so it also shows that the menu keeps the case of the names
    // and drops just the extension.
    EXPECT_EQ (texts, juce::StringArray ({ "a", "B", "C", "z" }));
}

TEST_F (PresetBrowser, ArrowsFollowTheList)
{
    struct Case
    {
        const char* current;  // relative to the root; "" none, "missing.zip" not listed
        bool next;
        int expected;         // 0: nothing loads
    };

    // Stepping wraps at both ends: next from c gives 1 and previous from a gives 3. With no
    // current preset, next starts at the first and previous at the last, while a path that is not
    // listed leads to 1 in both directions.
    const Case cases[] {
        { "",            true,  1 }, { "",            false, 3 },
        { "missing.zip", true,  1 }, { "missing.zip", false, 1 },
        { "a.zip",       true,  2 }, { "a.zip",       false, 3 },
        { "b.zip",       true,  3 }, { "b.zip",       false, 1 },
        { "c.zip",       true,  1 }, { "c.zip",       false, 2 },
    };

    for (const auto* name : { "a.zip", "b.zip", "c.zip" })
        writePreset (name, name);

    for (const auto& c : cases)
    {
        // An empty name must stay empty here; joined to the root it would become a real path and
        // test the unlisted case instead.
        const juce::String current = juce::String (c.current).isEmpty() ? juce::String()
                                                                         : root.getChildFile (c.current).getFullPathName();
        juce::PopupMenu menu;
        editor.rebuildPresetList (menu, root, current);
        EXPECT_EQ (editor.chooseSteppedPresetId (current, c.next), c.expected) << c.current << " " << c.next;
    }

    // Through the buttons: ">" from nothing loads the first and makes it current.
    barButton (KovaStrata2_MenuPanel::next).triggerClick();
    // The click and the load run from the message loop, so the test waits for the path to change.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.currentPresetPath.isNotEmpty(); }));
    EXPECT_EQ (processor.currentPresetPath, root.getChildFile ("a.zip").getFullPathName());
    barButton (KovaStrata2_MenuPanel::previous).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.currentPresetPath.endsWith ("c.zip"); }));

    // A current path but an empty list: nothing.
    root.deleteRecursively();
    // The folder is made again so that the step meets an existing but empty folder, not a missing
    // one.
    root.createDirectory();
    editor.stepPreset (true);
    EXPECT_TRUE (processor.currentPresetPath.endsWith ("c.zip"));
}

TEST_F (PresetBrowser, ALinkLoopListsEachPresetOnce)
{
    writePreset ("A/a1.zip", "a1");
    writePreset ("c.zip", "c");
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("A/loop"), true));
    // One link leads from A back up to the root, the other from A to itself. Followed blindly,
    // either would make the walk go round without end.
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("A/self"), true));

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    EXPECT_EQ (editor.getPresetPaths().size(), 2);
    // The three items are A, a1 and c, so the links add neither presets nor empty sub-menus.
    EXPECT_EQ (itemsOf (menu).size(), 3u);
}

TEST_F (PresetBrowser, ChoosingAnIdPastTheListLoadsNothing)
{
    writePreset ("a.zip", "a");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    const auto before = stateText();

    // With one preset listed only id 1 is valid. The others must leave both the current path and
    // the whole state text as they were.
    for (int id : { 0, 2, 99, -1, 100000004 })
        editor.handleMenuCommand (id);

    EXPECT_TRUE (processor.currentPresetPath.isEmpty());
    EXPECT_EQ (stateText(), before);
}

TEST_F (PresetBrowser, MenusUseOptionsScaledByTheWindowWidth)
{
    const auto options = editor.popupOptionsFor (barButton (KovaStrata2_MenuPanel::preset), 8);
    EXPECT_EQ (options.getMinimumWidth(), 228);
    // The second argument, 8, comes back as the column limit.
    EXPECT_EQ (options.getMaximumNumColumns(), 8);
    EXPECT_EQ (options.getStandardItemHeight(), 27);
    EXPECT_EQ (options.getTargetComponent(), &barButton (KovaStrata2_MenuPanel::preset));
}

TEST_F (PresetBrowser, LinksOutOfTheTreeAreNotFollowedAndLinksIntoItListOnce)
{
    const ScratchFolder outside;
    ASSERT_TRUE (outside.getFolder().getChildFile ("elsewhere.zip").create());
    writePreset ("A/a1.zip", "a1");
    // The link is made inside the root and points to the other scratch folder, whose preset must
    // not appear.
    ASSERT_TRUE (outside.getFolder().createSymbolicLink (root.getChildFile ("out"), true));
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("0in"), true));

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});

    // "0in" comes first and shows A's presets; A, reached again, is left out.
    EXPECT_EQ (itemsOf (menu), (std::vector<Item> { { "0in", 0, true, false, true }, { "a1", 1, true, false, false } }));
    // The stored path goes through the link as it was walked, and is not resolved to A/a1.zip.
    EXPECT_EQ (editor.getPresetPaths(), juce::StringArray (root.getChildFile ("0in/a1.zip").getFullPathName()));
}

TEST_F (PresetBrowser, ABigTreeIsCutShortAndTheMenuSaysSo)
{
    // One way of exceeding a limit: make fills an empty folder, listed is the number of presets
    // that should remain, and note is the text that tells the user why.
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        int listed;
        const char* note;
    };

    // Builds a chain of folders named d: one level gives "d", three give "d/d/d". Starting the
    // loop at 1 accounts for the first one.
    const auto nested = [] (const juce::File& folder, int levels)
    {
        auto path = juce::String ("d");

        for (int i = 1; i < levels; ++i)
            path << "/d";

        return folder.getChildFile (path);
    };

    // Each tree goes just one step past its limit: 33 levels against 32, 1,001 folders against
    // 1,000, and 10,001 presets against 10,000.
    const Case cases[] {
        { "deep",
          [&] (const juce::File& folder)
          {
              nested (folder, 32).getChildFile ("listed.zip").create();
              nested (folder, 33).getChildFile ("unlisted.zip").create();
          },
          1, "List cut short: folders more than 32 levels deep" },
        { "wide",
          [] (const juce::File& folder)
          {
              for (int i = 0; i < 1001; ++i)
                  folder.getChildFile ("f" + juce::String (i).paddedLeft ('0', 4) + "/p.zip").create();
          },
          1000, "List cut short: more than 1,000 folders" },
        { "many presets",
          [] (const juce::File& folder)
          {
              for (int i = 0; i < 10001; ++i)
                  folder.getChildFile ("p" + juce::String (i) + ".zip").create();
          },
          10000, "List cut short: more than 10,000 presets" },
    };

    for (const auto& c : cases)
    {
        // A new scratch folder for each case keeps the files of one from counting towards the
        // limits of the next.
        const ScratchFolder tree;
        c.make (tree.getFolder());

        juce::PopupMenu menu;
        editor.rebuildPresetList (menu, tree.getFolder(), {});
        EXPECT_EQ (editor.getPresetPaths().size(), c.listed) << c.name;

        EXPECT_EQ (lastTopLevelItem (menu), (Item { c.note, PresetMenuList::cutShortNoteId, false, false, false }))
            << c.name;
        // The note has an id of its own, which must not lead to a file even though the item sits
        // in the same menu as the presets.
        EXPECT_TRUE (editor.getPresetFile (PresetMenuList::cutShortNoteId).isEmpty());
    }

    // A walk that read its most directory entries says so too.
    editor.getPresetList().walkFolder = [] (const juce::File& folder, const PresetFolderWalk::Limits& limits)
    {
        auto result = PresetFolderWalk::walk (folder, limits);
        // Setting the flag on the result of a real walk tests the message without having to create
        // more than 20,000 files.
        result.stops.entries = true;
        return result;
    };

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    EXPECT_EQ (lastTopLevelItem (menu).text, "List cut short: more than 20,000 files");
}

TEST_F (PresetBrowser, TheFolderIsWalkedAgainOnlyWhenItChangesOrASaveAddsAPreset)
{
    int walks = 0;
    editor.getPresetList().walkFolder = [&walks] (const juce::File& folder, const PresetFolderWalk::Limits& limits)
    {
        // Counts the call and then does the real walk, so the list behaves as usual.
        ++walks;
        return PresetFolderWalk::walk (folder, limits);
    };

    writePreset ("a.zip", "a");
    writePreset ("b.zip", "b");

    // Opening the menu twice (as the preset button does: the popup itself needs a window manager)
    // and stepping through it walk once.
    for (int i = 0; i < 2; ++i)
        editor.updatePresetList (root.getFullPathName(), processor.currentPresetPath);

    // Nothing is current yet, so the first step loads a and the second b.
    editor.stepPreset (true);
    editor.stepPreset (true);
    EXPECT_EQ (processor.currentPresetPath, root.getChildFile ("b.zip").getFullPathName());
    EXPECT_EQ (walks, 1);
    // Entry 1 is b. The tick follows the current path each time a menu is asked for, although the
    // list itself is reused.
    EXPECT_EQ (itemsOf (editor.getPresetList().menuFor (processor.currentPresetPath))[1].ticked, true);

    // A save as adds a preset and makes it current: the list takes it in with one more walk.
    nextChosenFile = root.getChildFile ("c");
    // The fixture's chooser answers with "c", and the preset saved there becomes current. It sorts
    // last, so the next step wraps round to a.
    editor.savePreset (true);
    editor.stepPreset (true);
    EXPECT_EQ (walks, 2);
    EXPECT_EQ (processor.currentPresetPath, root.getChildFile ("a.zip").getFullPathName());

    // Save overwrites a listed preset: nothing to walk for.
    editor.savePreset (false);
    // The list is asked for again after the save, since a walk would only show up in the count
    // once the list is needed.
    editor.updatePresetList (root.getFullPathName(), processor.currentPresetPath);
    EXPECT_EQ (walks, 2);

    // A listed preset that went away: the step walks again and goes on to one that is there.
    ASSERT_TRUE (root.getChildFile ("b.zip").deleteFile());
    // The current preset is a, and the old list still names b as the next one. Finding it gone
    // causes the third walk, after which the step lands on c.
    editor.stepPreset (true);
    EXPECT_EQ (walks, 3);
    EXPECT_EQ (processor.currentPresetPath, root.getChildFile ("c.zip").getFullPathName());

    // Another folder is walked at once.
    const ScratchFolder other;
    // Only the location changes here; the step itself has to notice that the list belongs to
    // another folder.
    processor.presetLocation = other.getFolder().getFullPathName();
    editor.stepPreset (true);
    EXPECT_EQ (walks, 4);
    EXPECT_TRUE (editor.getPresetPaths().isEmpty());
}
