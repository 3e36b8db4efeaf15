/*
 * Checks the life of the player's output files on a real scratch folder: prepare creates a
 * temporary for each output, commit moves them over the final names, and destroying the object
 * without a commit drops them. The last test fills a folder with look-alikes and checks which of
 * them the clean-up takes. Most checks compare folder listings, so a stray file shows as well as a
 * missing one.
 */
#include "play/PlayFiles.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The player's temporaries: made hidden beside notes.mid and notes.txt, moved over them whole or
// removed, and what killed runs left is removed at the next start, but nothing else.
namespace
{
    // Matches by name alone, so folders, links and FIFOs that carry the prefix are counted along
    // with regular files.
    juce::StringArray temporariesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& name : namesIn (folder))
            if (name.startsWith (PlayFiles::temporaryPrefix))
                names.add (name);

        return names;
    }
}

TEST (PlayFiles, TemporariesAreHiddenBesideTheFilesAndGoneWhenTheRunIsNotCompleted)
{
    ScratchFolder scratch;
    const auto folder = scratch.getFolder();
    ASSERT_TRUE (folder.getChildFile ("notes.mid").replaceWithText ("last run"));

    {
        // The inner scope ends the object's life before the folder is looked at again, since its
        // destructor is what removes the temporaries of a run without a commit.
        PlayFiles files (folder);
        ASSERT_TRUE (files.prepare());
        EXPECT_TRUE (files.getMidiTemporary().existsAsFile());
        EXPECT_TRUE (files.getMidiTemporary().getFileName().endsWith (".mid"));
        EXPECT_TRUE (files.getTextTemporary().getFileName().endsWith (".txt"));
        EXPECT_EQ (temporariesIn (folder).size(), 2);
        // Half-written content makes the last check meaningful: if it reached notes.mid without a
        // commit, the file would no longer read "last run".
        ASSERT_TRUE (files.getMidiTemporary().replaceWithText ("half a run"));
    }

    EXPECT_TRUE (temporariesIn (folder).isEmpty());
    EXPECT_EQ (folder.getChildFile ("notes.mid").loadFileAsString(), "last run");
}

TEST (PlayFiles, ACommitReplacesBothFilesAndLeavesNoTemporary)
{
    ScratchFolder scratch;
    const auto folder = scratch.getFolder();
    ASSERT_TRUE (folder.getChildFile ("notes.mid").replaceWithText ("last run"));

    PlayFiles files (folder);
    ASSERT_TRUE (files.prepare());
    ASSERT_TRUE (files.getMidiTemporary().replaceWithText ("midi"));
    ASSERT_TRUE (files.getTextTemporary().replaceWithText ("text"));
    EXPECT_TRUE (files.commit());

    // The PlayFiles object is still alive here, so the missing temporaries are the work of commit
    // and not of the destructor.
    EXPECT_EQ (folder.getChildFile ("notes.mid").loadFileAsString(), "midi");
    EXPECT_EQ (folder.getChildFile ("notes.txt").loadFileAsString(), "text");
    EXPECT_EQ (namesIn (folder), juce::StringArray ("notes.mid", "notes.txt"));
}

// What a killed run leaves is removed; folders, links (and what they point to), FIFOs, other names
// and the temporaries of a run still under way stay.
TEST (PlayFiles, ANewRunRemovesOnlyTheRegularTemporariesNoRunHolds)
{
    ScratchFolder scratch;
    const auto folder = scratch.getFolder().getChildFile ("out");
    const auto outside = scratch.getFolder().getChildFile ("outside.txt");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (outside.replaceWithText ("not ours"));

    const auto path = [&folder] (const char* name) { return folder.getChildFile (name).getFullPathName().toStdString(); };
    ASSERT_TRUE (folder.getChildFile (".notes_temp1a2b3c4d.mid").replaceWithText ("killed"));
    ASSERT_TRUE (folder.getChildFile (".notes_temp00ff00ff.txt").replaceWithText ("killed"));
    ASSERT_TRUE (folder.getChildFile (".notes_tempfolder").createDirectory());
    // A link to a regular file looks like one to any check that follows links. It has to be judged
    // as a link, and neither it nor its target may go.
    ASSERT_EQ (symlink (outside.getFullPathName().toRawUTF8(), path (".notes_templink").c_str()), 0);
    ASSERT_EQ (mkfifo (path (".notes_tempfifo").c_str(), 0600), 0);
    // Two near misses of the prefix: this name lacks the leading dot, and the next has the dot but
    // goes on differently.
    ASSERT_TRUE (folder.getChildFile ("notes_temp.mid").replaceWithText ("not a temporary"));
    ASSERT_TRUE (folder.getChildFile (".notes_other").replaceWithText ("not a temporary"));

    PlayFiles running (folder);
    ASSERT_TRUE (running.prepare());
    // Three are the folder, the link and the FIFO, and two are the temporaries that the running
    // object has just made. The two regular files marked "killed" are gone.
    EXPECT_EQ (temporariesIn (folder).size(), 3 + 2) << "the prepare itself removes the two leftovers";

    // Appears after prepare, so the explicit call has one file to remove while the two held by the
    // running object must survive it.
    ASSERT_TRUE (folder.getChildFile (".notes_tempcafe.mid").replaceWithText ("killed later"));
    EXPECT_EQ (PlayFiles::removeStaleTemporaries (folder), 1);

    juce::StringArray expected { ".notes_tempfifo", ".notes_tempfolder", ".notes_templink", ".notes_other", "notes_temp.mid" };
    expected.add (running.getMidiTemporary().getFileName());
    expected.add (running.getTextTemporary().getFileName());
    // The running object's file names are known only at run time, so the list is sorted, with case
    // counting, to compare with the folder's listing.
    expected.sort (false);
    EXPECT_EQ (namesIn (folder), expected);
    EXPECT_EQ (outside.loadFileAsString(), "not ours");
}
