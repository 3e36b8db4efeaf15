/*
 * Checks the list behind the preset menu against real files on disk: the order of each layout, the
 * limits on big trees, links, and when the disk is walked again. Each test fills a scratch folder,
 * calls update with a folder path and an extension, then reads the outcome from getPaths or from
 * the menu that menuFor builds. Tests that count walks wrap the list's walkFolder before the first
 * update, so that the first walk is counted too.
 */
#include "gui/kit/PresetFolderList.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
    using Layout = PresetFolderList::Layout;

    // An offset other than zero keeps ids and list positions apart: position 2 has id 502.
    constexpr int firstId = 500;

    /** The texts of a menu's items at any depth, in menu order, separators left out; a sub-menu as
        "name[". */
    juce::StringArray textsOf (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                continue;

            if (item.subMenu != nullptr)
            {
                // The brackets keep the nesting readable in a flat array: a sub-menu A holding one
                // item a gives "A[", "a", "]".
                texts.add (item.text + "[");
                texts.addArray (textsOf (*item.subMenu));
                texts.add ("]");
            }
            else
            {
                texts.add (item.text);
            }
        }

        return texts;
    }

    const juce::PopupMenu::Item* lastItem (const juce::PopupMenu& menu)
    {
        // Looks at the top level only. The result points into menu, so the menu must outlive it;
        // an empty menu gives null.
        const juce::PopupMenu::Item* last = nullptr;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            last = &it.getItem();

        return last;
    }

    void makeFiles (const juce::File& root, std::initializer_list<const char*> paths)
    {
        // create also makes the missing parent folders, so "A/B/b.ZIP" needs no earlier step. A
        // failed ASSERT leaves only this helper, not the test that called it.
        for (const auto* path : paths)
            ASSERT_TRUE (root.getChildFile (path).create()) << path;
    }

    juce::File nested (const juce::File& root, int levels)
    {
        // Builds a path only and creates nothing; with 0 levels it is root itself.
        auto folder = root;

        for (int i = 0; i < levels; ++i)
            folder = folder.getChildFile ("d");

        return folder;
    }

    struct ListFixture : public ::testing::Test
    {
        // The order of these three matters, as each is initialised from the one before. The preset
        // folder sits one level below the scratch folder, which lets a test put things beside it.
        ScratchFolder scratch;
        juce::File root = scratch.getFolder().getChildFile ("presets");
        juce::String path = root.getFullPathName();

        /** Counts the walks of list. */
        int countWalks (PresetFolderList& list)
        {
            // The wrapper still does the real walk, so counting leaves the listed content as it
            // is. It holds this fixture's address, so the list must not walk after the fixture is
            // gone.
            list.walkFolder = [this] (const juce::File& folder, const PresetFolderWalk::Limits& limits)
            {
                ++walks;
                return PresetFolderWalk::walk (folder, limits);
            };
            return walks;
        }

        int walks = 0;
    };
}

TEST_F (ListFixture, EachLayoutListsTheFolderInItsOrder)
{
    // The expected texts show the filters: ".top.zip" appears in neither layout, ".h" only in the
    // flat one, and "b.ZIP" counts as a ".zip" file despite its capitals.
    makeFiles (root, { "z.zip", ".top.zip", "A/a.zip", "A/.h.zip", "A/B/b.ZIP", "a c/c.zip", "notes.txt" });

    struct Case
    {
        Layout layout;
        juce::StringArray texts;
    };

    // The flat row sorts "a c" before "A/B": a space comes before a slash.
    const Case cases[] {
        { Layout::nested, { "A[", "B[", "b", "]", "a", "]", "a c[", "c", "]", "z" } },
        { Layout::flat, { "A[", ".h", "a", "]", "a c[", "c", "]", "B[", "b", "]", "z" } },
    };

    for (const auto& c : cases)
    {
        PresetFolderList list (c.layout, firstId);
        list.update (path, ".zip");
        EXPECT_EQ (textsOf (list.menuFor (-1)), c.texts) << (int) c.layout;
    }

    // Ids are list positions from firstId; the chosen position alone is ticked.
    PresetFolderList list (Layout::flat, firstId);
    list.update (path, ".zip");
    // Fixes what position 2 is before its tick is tested: the flat order is A/.h, A/a, a c/c,
    // A/B/b, z.
    ASSERT_EQ (list.getPaths()[2], root.getChildFile ("a c/c.zip").getFullPathName());

    const auto menu = list.menuFor (2);

    // The true makes the iterator enter sub-menus, where most of the presets are. The items that
    // open a sub-menu are passed over, since they stand for folders and not for list positions.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        if (it.getItem().subMenu == nullptr)
        {
            EXPECT_EQ (it.getItem().isTicked, it.getItem().itemID == firstId + 2) << it.getItem().text;
        }
    }
}

TEST_F (ListFixture, ABigTreeIsCutShortAndTheMenuSaysSoInEachLayout)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        // The number of presets expected in the list, or -1 where it is not checked.
        int listed;
        const char* note;
    };

    const Case cases[] {
        { "deep",
          [] (const juce::File& folder)
          {
              // The two files sit on either side of the limit: 32 levels down is still listed, 33
              // is not.
              ASSERT_TRUE (nested (folder, 32).getChildFile ("listed.zip").create());
              ASSERT_TRUE (nested (folder, 33).getChildFile ("unlisted.zip").create());
          },
          1, "List cut short: folders more than 32 levels deep" },
        { "wide",
          [] (const juce::File& folder)
          {
              for (int i = 0; i < 1001; ++i)
                  ASSERT_TRUE (folder.getChildFile ("f" + juce::String (i).paddedLeft ('0', 4) + "/p.zip").create());
          },
          1000, "List cut short: more than 1,000 folders" },
        { "many presets",
          [] (const juce::File& folder)
          {
              // One preset over its limit, yet far below the 20,000 files of the last case, so the
              // note can only name the presets.
              for (int i = 0; i < 10001; ++i)
                  ASSERT_TRUE (folder.getChildFile ("p" + juce::String (i) + ".zip").create());
          },
          10000, "List cut short: more than 10,000 presets" },
        { "hidden entries",
          [] (const juce::File& folder)
          {
              // With the 20,000 hidden files this makes 20,001 entries, one too many. Whether
              // p.zip is read before the stop depends on the directory's order, hence the -1
              // above.
              ASSERT_TRUE (folder.getChildFile ("p.zip").create());

              for (int i = 0; i < 20000; ++i)
                  ASSERT_TRUE (folder.getChildFile (".h" + juce::String (i)).create());
          },
          -1, "List cut short: more than 20,000 files" },
    };

    for (const auto& c : cases)
    {
        const ScratchFolder tree;
        c.make (tree.getFolder());

        for (const auto layout : { Layout::nested, Layout::flat })
        {
            PresetFolderList list (layout, firstId);
            list.update (tree.getFolder().getFullPathName(), ".zip");

            if (c.listed >= 0)
            {
                EXPECT_EQ (list.getPaths().size(), c.listed) << c.name;
            }

            // Kept in a variable because last points into it; a temporary menu would be gone by
            // the next line.
            const auto menu = list.menuFor (-1);
            const auto* last = lastItem (menu);
            ASSERT_NE (last, nullptr) << c.name;
            EXPECT_EQ (last->text, c.note) << c.name << " " << (int) layout;
            EXPECT_EQ (last->itemID, list.getCutShortNoteId());
            EXPECT_FALSE (last->isEnabled);
            // The note's id must not collide with a preset's: 10,000 presets take ids 500 to
            // 10499, so the note needs 10500 or more.
            EXPECT_GE (list.getCutShortNoteId() - firstId, list.getPaths().size());
        }
    }
}

TEST_F (ListFixture, ALinkIsFollowedOnlyIntoThePresetFolderAndOnce)
{
    makeFiles (root, { "A/a.zip" });
    makeFiles (scratch.getFolder(), { "outside/o.zip" });

    // "0in" sorts before "A", so A's content is listed under the link and A itself is left out as
    // already seen. "A/up" leads back to the root, and the other two lead out of the preset
    // folder.
    for (const auto& [target, at] : { std::pair { juce::File ("/"), "toRoot" },
                                      std::pair { scratch.getFolder().getChildFile ("outside"), "out" },
                                      std::pair { root, "A/up" },
                                      std::pair { root.getChildFile ("A"), "0in" } })
        ASSERT_TRUE (target.createSymbolicLink (root.getChildFile (at), true)) << at;

    for (const auto layout : { Layout::nested, Layout::flat })
    {
        PresetFolderList list (layout, firstId);
        list.update (path, ".zip");
        EXPECT_EQ (list.getPaths(), juce::StringArray (root.getChildFile ("0in/a.zip").getFullPathName())) << (int) layout;
        EXPECT_EQ (textsOf (list.menuFor (-1)), (juce::StringArray { "0in[", "a", "]" })) << (int) layout;
    }
}

TEST_F (ListFixture, TheKeptListIsWalkedAgainOnlyWhenItsFolderChangesOrASaveAddsAPreset)
{
    makeFiles (root, { "a.zip", "b.zip" });
    PresetFolderList list (Layout::flat, firstId);
    countWalks (list);

    list.update (path, ".zip");
    // The same folder and extension again: update returns false and the kept list stands.
    EXPECT_FALSE (list.update (path, ".zip"));
    EXPECT_EQ (walks, 1);

    // A file added behind the list's back stays out; a save of a listed one walks nothing.
    makeFiles (root, { "c.zip" });
    list.noteSaved (root.getChildFile ("a.zip").getFullPathName());
    EXPECT_FALSE (list.update (path, ".zip"));
    EXPECT_EQ (list.getPaths().size(), 2);

    // A save that adds a preset: the next update takes in everything there is.
    makeFiles (root, { "d.zip" });
    list.noteSaved (root.getChildFile ("d.zip").getFullPathName());
    EXPECT_TRUE (list.update (path, ".zip"));
    EXPECT_EQ (list.getPaths().size(), 4);

    // Another folder or extension is another list.
    EXPECT_TRUE (list.update (scratch.getFolder().getFullPathName(), ".zip"));
    EXPECT_TRUE (list.update (scratch.getFolder().getFullPathName(), ".other"));
    // Going back to the first folder walks again, as only the latest list is kept. That makes five
    // walks: the first, the one after d.zip was saved, and three for the changes here.
    EXPECT_TRUE (list.update (path, ".zip"));
    EXPECT_EQ (walks, 5);
}

TEST_F (ListFixture, AChosenPresetThatIsGoneWalksAgainAndChoosesAnew)
{
    makeFiles (root, { "a.zip", "b.zip" });
    PresetFolderList list (Layout::nested, firstId);
    countWalks (list);
    list.update (path, ".zip");

    // Picks the last position, so its answer depends on the list it is given: 1 for two presets, 0
    // for one.
    const auto second = [] (const juce::StringArray& paths) { return paths.size() - 1; };
    EXPECT_EQ (list.chooseListed (second), 1);
    EXPECT_EQ (walks, 1);

    ASSERT_TRUE (root.getChildFile ("b.zip").deleteFile());
    // The chooser first picks position 1, whose file is gone. After the new walk it is asked again
    // with the shorter list, where 1 would be out of range.
    EXPECT_EQ (list.chooseListed (second), 0);
    EXPECT_EQ (walks, 2);
    EXPECT_EQ (list.getPaths(), juce::StringArray (root.getChildFile ("a.zip").getFullPathName()));
}
