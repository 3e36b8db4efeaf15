#include "PresetEditorFixture.h"

namespace
{
    using PresetBrowser = PresetEditorFixture;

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

    std::vector<Item> topLevelOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();
            const auto hasItems = item.subMenu != nullptr && juce::PopupMenu::MenuItemIterator (*item.subMenu).next();
            items.push_back ({ item.text, item.itemID, item.subMenu == nullptr || hasItems, item.isTicked,
                               item.subMenu != nullptr });
        }

        return items;
    }
}

TEST_F (PresetBrowser, ListsSubFoldersFirstThenFilesWithIdsInThatOrder)
{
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
    EXPECT_EQ (itemsOf (menu)[1], (Item { "a1", 1, true, false, false }));
    EXPECT_EQ (editor.getPresetFile (1), a1.getFullPathName());
    EXPECT_EQ (editor.getPresetFile (2), c.getFullPathName());
    EXPECT_TRUE (editor.getPresetFile (0).isEmpty());
    EXPECT_TRUE (editor.getPresetFile (3).isEmpty());

    // A listed file that went away loads nothing.
    a1.deleteFile();
    EXPECT_TRUE (editor.getPresetFile (1).isEmpty());
}

TEST_F (PresetBrowser, SortsIgnoringCaseAndTakesExtensionsInAnyCase)
{
    for (const auto* name : { "z.zip", "B.ZIP", "a.zip", "C.Zip" })
        writePreset (name, name);

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});

    juce::StringArray texts;

    for (const auto& item : itemsOf (menu))
        texts.add (item.text);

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
        const juce::String current = juce::String (c.current).isEmpty() ? juce::String()
                                                                         : root.getChildFile (c.current).getFullPathName();
        juce::PopupMenu menu;
        editor.rebuildPresetList (menu, root, current);
        EXPECT_EQ (editor.chooseSteppedPresetId (current, c.next), c.expected) << c.current << " " << c.next;
    }

    // Through the buttons: ">" from nothing loads the first and makes it current.
    barButton (KovaStrata2_MenuPanel::next).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.currentPresetPath.isNotEmpty(); }));
    EXPECT_EQ (processor.currentPresetPath, root.getChildFile ("a.zip").getFullPathName());
    barButton (KovaStrata2_MenuPanel::previous).triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.currentPresetPath.endsWith ("c.zip"); }));

    // A current path but an empty list: nothing.
    root.deleteRecursively();
    root.createDirectory();
    editor.stepPreset (true);
    EXPECT_TRUE (processor.currentPresetPath.endsWith ("c.zip"));
}

TEST_F (PresetBrowser, ALinkLoopListsEachPresetOnce)
{
    writePreset ("A/a1.zip", "a1");
    writePreset ("c.zip", "c");
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("A/loop"), true));
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("A/self"), true));

    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    EXPECT_EQ (editor.getPresetPaths().size(), 2);
    EXPECT_EQ (itemsOf (menu).size(), 3u);
}

TEST_F (PresetBrowser, ChoosingAnIdPastTheListLoadsNothing)
{
    writePreset ("a.zip", "a");
    juce::PopupMenu menu;
    editor.rebuildPresetList (menu, root, {});
    const auto before = stateText();

    for (int id : { 0, 2, 99, -1, 100000004 })
        editor.handleMenuCommand (id);

    EXPECT_TRUE (processor.currentPresetPath.isEmpty());
    EXPECT_EQ (stateText(), before);
}

TEST_F (PresetBrowser, MenusUseOptionsScaledByTheWindowWidth)
{
    const auto options = editor.popupOptionsFor (barButton (KovaStrata2_MenuPanel::preset), 8);
    EXPECT_EQ (options.getMinimumWidth(), 228);
    EXPECT_EQ (options.getMaximumNumColumns(), 8);
    EXPECT_EQ (options.getStandardItemHeight(), 27);
    EXPECT_EQ (options.getTargetComponent(), &barButton (KovaStrata2_MenuPanel::preset));
}
