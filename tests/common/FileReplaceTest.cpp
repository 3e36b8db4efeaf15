/*
 * Exercises FileReplace::write against a real file system, looking at the target's content, its
 * mode, the error reported and the names left in the folder. The list of names is what reveals a
 * forgotten temporary. The helpers inspect paths with lstat, so a link is seen as a link and not
 * as the file it names. FileSizeLimit imitates a full disk by lowering a limit of the whole
 * process, so it must live only around the write under test.
 */
#include <gtest/gtest.h>

#include "common/FileReplace.h"
#include "support/ScratchFolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    juce::MemoryBlock bytesOf (const char* text)
    {
        return { text, std::strlen (text) };
    }

    // Gives the permission bits, or -1 when the path cannot be examined, a value that no real mode
    // equals.
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    bool isLink (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    bool makeLink (const juce::String& target, const juce::File& link)
    {
        return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
    }

    /** Lets no file of this process grow past limit bytes while it lives: a write past it fails
        as on a full disk, which root cannot escape. */
    class FileSizeLimit
    {
    public:
        explicit FileSizeLimit (rlim_t limit)
        {
            ::getrlimit (RLIMIT_FSIZE, &previous);
            // By default SIGXFSZ ends the process; once it is ignored, the oversized write fails
            // with EFBIG instead.
            oldHandler = std::signal (SIGXFSZ, SIG_IGN);
            // The hard limit stays as it was, because a process without privileges could not raise
            // it again.
            const rlimit lowered { limit, previous.rlim_max };
            ::setrlimit (RLIMIT_FSIZE, &lowered);
        }

        // The limit goes back first, so that the signal is still ignored until large writes are
        // allowed again.
        ~FileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, oldHandler);
        }

    private:
        rlimit previous {};
        void (*oldHandler) (int) = nullptr;
    };
}

TEST (FileReplace, ReplacesTheTargetWholeKeepingItsModeAndLeavesNoTemporary)
{
    const ScratchFolder scratch;
    // The two parent folders are not made here, so the first write has to create them.
    const auto target = scratch.getFolder().getChildFile ("new/folders/Lead.txt");

    ASSERT_TRUE (FileReplace::write (target, bytesOf ("first")));
    EXPECT_EQ (target.loadFileAsString(), "first");
    // Masking out 0644 leaves the bits beyond it: 0600 under a strict umask passes, 0664 would
    // leave 0020.
    EXPECT_EQ (modeOf (target) & ~0644, 0) << "a new file is at most 0644";

    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (FileReplace::write (target, bytesOf ("second, longer")));
    EXPECT_EQ (target.loadFileAsString(), "second, longer");
    EXPECT_EQ (modeOf (target), 0600) << "a private file stays private";

    // A null pointer with zero bytes is a valid write and empties the file.
    ASSERT_TRUE (FileReplace::write (target, nullptr, 0));
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ({ "Lead.txt" }));
}

// Each failure names its cause, keeps the old file as it was and leaves no temporary. Root writes
// into read-only folders, so a folder that cannot be written is one below a regular file there.
TEST (FileReplace, AFailedWriteSaysWhyKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case
    {
        const char* name;
        std::function<juce::File (const juce::File& folder)> prepare;  // the target; may leave an old file
        int error;
        // Held per case so that a limit can surround the write alone and be gone before the
        // checks.
        std::function<FileReplace::Result (const juce::File& target)> write;
    };

    const auto plainWrite = [] (const juce::File& target) { return FileReplace::write (target, bytesOf ("new text")); };
    // Permission bits do not stop root, so that user gets a different path and a different
    // expected error.
    const auto isRoot = ::geteuid() == 0;

    const Case cases[] {
        { "a folder that cannot be written",
          [isRoot] (const juce::File& folder)
          {
              const auto old = folder.getChildFile ("Lead.txt");
              old.replaceWithText ("old");

              if (isRoot)
                  return folder.getChildFile ("Lead.txt/Sub/Lead.txt");

              ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
              return old;
          },
          isRoot ? ENOTDIR : EACCES, plainWrite },
        { "a name too long",
          [] (const juce::File& folder)
          {
              folder.getChildFile ("Lead.txt").replaceWithText ("old");
              // 252 characters plus .zip make 256, one more than the 255 bytes that common file
              // systems allow for a name.
              return folder.getChildFile (juce::String::repeatedString ("n", 252) + ".zip");
          },
          ENAMETOOLONG, plainWrite },
        { "a write cut short, as on a full disk",
          [] (const juce::File& folder)
          {
              const auto old = folder.getChildFile ("Lead.txt");
              old.replaceWithText ("old");
              return old;
          },
          EFBIG,
          [] (const juce::File& target)
          {
              // 8192 bytes meet a limit of 4096, so the write can begin and then fail part of the
              // way.
              const FileSizeLimit limit (4096);
              const juce::MemoryBlock large (8192, true);
              return FileReplace::write (target, large);
          } },
    };

    for (const auto& c : cases)
    {
        const ScratchFolder scratch;
        const auto folder = scratch.getFolder();
        const auto target = c.prepare (folder);

        EXPECT_EQ (c.write (target).error, c.error) << c.name;

        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        EXPECT_EQ (folder.getChildFile ("Lead.txt").loadFileAsString(), "old") << c.name;
        // Where the target is a path other than Lead.txt, this also shows that nothing was created
        // for it.
        EXPECT_EQ (namesIn (folder), juce::StringArray ({ "Lead.txt" })) << c.name;
    }
}

TEST (FileReplace, ALinkIsReplacedOrWrittenThroughToTheFileItNames)
{
    const ScratchFolder scratch;
    const auto folder = scratch.getFolder();
    const auto real = folder.getChildFile ("dotfiles/settings.ini");
    ASSERT_TRUE (real.create());
    ASSERT_TRUE (real.replaceWithText ("old"));

    // A chain of two links, the first relative.
    const auto middle = folder.getChildFile ("middle.ini");
    const auto link = folder.getChildFile ("settings.ini");
    ASSERT_TRUE (makeLink (real.getFullPathName(), middle));
    // The relative name has to be resolved from the link's own folder, not from the working
    // directory.
    ASSERT_TRUE (makeLink ("middle.ini", link));

    ASSERT_TRUE (FileReplace::write (link, bytesOf ("through"), FileReplace::Link::writeThrough));
    EXPECT_TRUE (isLink (link) && isLink (middle));
    EXPECT_EQ (real.loadFileAsString(), "through");
    EXPECT_EQ (namesIn (real.getParentDirectory()), juce::StringArray ({ "settings.ini" }));

    // A link whose file does not exist yet makes it; one to a device is replaced itself.
    ASSERT_TRUE (real.deleteFile());
    ASSERT_TRUE (FileReplace::write (link, bytesOf ("made"), FileReplace::Link::writeThrough));
    EXPECT_EQ (real.loadFileAsString(), "made");

    const auto toDevice = folder.getChildFile ("device.ini");
    ASSERT_TRUE (makeLink ("/dev/null", toDevice));
    ASSERT_TRUE (FileReplace::write (toDevice, bytesOf ("own"), FileReplace::Link::writeThrough));
    // The content must end in a regular file; written through, it would vanish in the device.
    EXPECT_FALSE (isLink (toDevice));
    EXPECT_EQ (toDevice.loadFileAsString(), "own");

    // Replacing never follows: the named file keeps what it had.
    ASSERT_TRUE (FileReplace::write (link, bytesOf ("replaced")));
    EXPECT_FALSE (isLink (link));
    EXPECT_EQ (link.loadFileAsString(), "replaced");
    EXPECT_EQ (real.loadFileAsString(), "made");
}

// Contents made for a write are made while its temporary exists, from what the target holds
// then; none leaves the target as it is, with the error they give, and no temporary stays.
TEST (FileReplace, ContentsAreMadeOnceTheTemporaryExistsAndMayWriteNothing)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto appended = FileReplace::write (target, [&]
    {
        EXPECT_EQ (namesIn (scratch.getFolder()).size(), 2) << "the temporary exists beside the target";
        // MemoryBlock copies the text, so it outlives the temporary string; the 0 reports no
        // error.
        return FileReplace::Contents { bytesOf ((target.loadFileAsString() + ", new").toRawUTF8()), 0 };
    });

    ASSERT_TRUE (appended);
    EXPECT_EQ (target.loadFileAsString(), "old, new");

    // Here no contents are given at all, unlike the zero-byte write in the first test, which did
    // empty its file.
    const std::pair<FileReplace::Contents, int> nothingWritten[] { { {}, 0 }, { { {}, EIO }, EIO } };

    for (const auto& [contents, error] : nothingWritten)
    {
        // The init-capture is needed because C++17 lambdas cannot capture a structured binding
        // directly.
        EXPECT_EQ (FileReplace::write (target, [&contents = contents] { return contents; }).error, error);
        EXPECT_EQ (target.loadFileAsString(), "old, new") << error;
    }

    // The exception has to pass through write to the caller, with the temporary removed on the
    // way.
    EXPECT_THROW ((void) FileReplace::write (target, []() -> FileReplace::Contents { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ (target.loadFileAsString(), "old, new");
    EXPECT_EQ (namesIn (scratch.getFolder()), juce::StringArray ({ "Settings.ini" }));
}
