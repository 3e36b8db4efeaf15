#include "gui/kit/PresetFolderWalk.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
    using PresetFolderWalk::Links;

    /** The walked tree in one line: files by name, then each sub-folder as name[content]. */
    juce::String outline (const PresetFolderWalk::Folder& folder)
    {
        juce::StringArray parts;

        for (const auto& file : folder.files)
            parts.add (file.getFileName());

        for (const auto& sub : folder.subFolders)
            parts.add (sub.file.getFileName() + "[" + outline (sub) + "]");

        return parts.joinIntoString (" ");
    }

    juce::String stopsOf (const PresetFolderWalk::Stops& stops)
    {
        return juce::String (stops.depth ? "depth " : "") + (stops.folders ? "folders " : "")
               + (stops.entries ? "entries" : "");
    }

    /** root: a.zip, B.ZIP, a hidden preset, a text file, a hidden folder, an empty folder b, A with
        a1.zip and A/deep with d.zip, links from A to the root and to A itself, a link "0in" to A/deep
        and a link "out" to a folder beside the root. */
    struct WalkFixture : public ::testing::Test
    {
        ScratchFolder scratch;
        juce::File root = scratch.getFolder().getChildFile ("presets");
        juce::File outside = scratch.getFolder().getChildFile ("outside");

        WalkFixture()
        {
            for (const auto* path : { "a.zip", "B.ZIP", ".h.zip", "notes.txt", ".hidden/x.zip", "A/a1.zip", "A/deep/d.zip" })
                EXPECT_TRUE (root.getChildFile (path).create());

            EXPECT_TRUE (root.getChildFile ("b").createDirectory());
            EXPECT_TRUE (outside.getChildFile ("o.zip").create());
            link (root, "A/loop");
            link (root.getChildFile ("A"), "A/self");
            link (root.getChildFile ("A/deep"), "0in");
            link (outside, "out");
        }

        void link (const juce::File& target, const char* at)
        {
            EXPECT_TRUE (target.createSymbolicLink (root.getChildFile (at), true));
        }

        PresetFolderWalk::Result walk (Links links, int maxDepth = 8, int maxFolders = 1000, int maxEntries = 1000)
        {
            return PresetFolderWalk::walk (root, { maxDepth, maxFolders, maxEntries, links, ".zip" });
        }
    };
}

TEST_F (WalkFixture, FollowsLinksAsToldAndWalksEachRealFolderOnce)
{
    struct Case
    {
        Links links;
        int maxDepth, maxFolders;
        const char* outline;
        const char* stops;
    };

    // "0in" comes first and takes A/deep, so A lists it no more; the loops end at folders seen.
    const Case cases[] {
        { Links::insideTree, 8, 1000, "a.zip B.ZIP 0in[d.zip] A[a1.zip] b[]", "" },
        { Links::followAll,  8, 1000, "a.zip B.ZIP 0in[d.zip] A[a1.zip] b[] out[o.zip]", "" },
        { Links::skip,       8, 1000, "a.zip B.ZIP A[a1.zip deep[d.zip]] b[]", "" },
        { Links::skip,       1, 1000, "a.zip B.ZIP A[a1.zip] b[]", "depth " },
        { Links::insideTree, 1, 1000, "a.zip B.ZIP 0in[d.zip] A[a1.zip] b[]", "" },
        { Links::insideTree, 8, 2,    "a.zip B.ZIP 0in[d.zip] A[a1.zip]", "folders " },
        { Links::skip,       0, 1000, "a.zip B.ZIP", "depth " },
    };

    for (const auto& c : cases)
    {
        const auto result = walk (c.links, c.maxDepth, c.maxFolders);
        EXPECT_EQ (outline (result.root), c.outline) << (int) c.links << " " << c.maxDepth << " " << c.maxFolders;
        EXPECT_EQ (stopsOf (result.stops), c.stops) << (int) c.links << " " << c.maxDepth << " " << c.maxFolders;
    }
}

TEST_F (WalkFixture, StopsAfterTheDirectoryEntriesItMayRead)
{
    const auto result = walk (Links::insideTree, 8, 1000, 3);
    EXPECT_TRUE (result.stops.entries);
    EXPECT_LE (result.root.files.size() + (int) result.root.subFolders.size(), 3);
    EXPECT_TRUE (result.root.subFolders.empty() || result.root.subFolders.front().files.isEmpty());
}

TEST_F (WalkFixture, AMissingFolderOrAFileGivesNothing)
{
    for (const auto& folder : { root.getChildFile ("missing"), root.getChildFile ("a.zip"), juce::File() })
    {
        const auto result = PresetFolderWalk::walk (folder, { 8, 1000, 1000, Links::followAll, ".zip" });
        EXPECT_EQ (outline (result.root), "") << folder.getFullPathName();
        EXPECT_FALSE (result.stops.any());
    }
}

TEST_F (WalkFixture, ALinkedRootBoundsTheTreeWhereItLeads)
{
    // The preset folder itself may be a link: the tree is where it leads, so its link back counts.
    const auto linkedRoot = scratch.getFolder().getChildFile ("linked");
    ASSERT_TRUE (root.createSymbolicLink (linkedRoot, true));

    const auto result = PresetFolderWalk::walk (linkedRoot, { 8, 1000, 1000, Links::insideTree, ".zip" });
    EXPECT_EQ (outline (result.root), "a.zip B.ZIP 0in[d.zip] A[a1.zip] b[]");
}
