#include <gtest/gtest.h>

#include "common/SaveLock.h"
#include "support/ScratchFolder.h"
#include "support/Watchdog.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using std::chrono::milliseconds;

namespace
{
    /** How each descriptor of this process that refers to file is open: O_RDONLY, O_WRONLY or
        O_RDWR. The lock's own descriptor is private: it is found by the file it refers to. */
    std::vector<int> accessModesOfOpensOf (const juce::File& file)
    {
        struct stat wanted {};

        if (::stat (file.getFullPathName().toRawUTF8(), &wanted) != 0)
            return {};

        std::vector<int> descriptors;

        if (auto* folder = ::opendir ("/proc/self/fd"))
        {
            while (const auto* entry = ::readdir (folder))
                if (entry->d_name[0] != '.')
                    descriptors.push_back (std::atoi (entry->d_name));

            ::closedir (folder);
        }

        std::vector<int> modes;

        for (const auto fd : descriptors)
        {
            struct stat info {};

            if (::fstat (fd, &info) == 0 && info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino)
                modes.push_back (::fcntl (fd, F_GETFL) & O_ACCMODE);
        }

        return modes;
    }

    /** Sets or clears the immutable flag of file, which refuses writing even to root; false where
        the file system has no such flag or this process may not set it. */
    bool setImmutable (const juce::File& file, bool immutable)
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return false;

        int flags = 0;
        auto done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;

        if (done)
        {
            flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }

        ::close (fd);
        return done;
    }

    bool canOpenForWriting (const juce::File& file)
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return false;

        ::close (fd);
        return true;
    }
}

// Each lock is its own open of the lock file: two in one process keep each other out, as two in
// two processes do.
TEST (SaveLock, ALockKeepsTheNextOutUntilItIsGone)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");

    {
        const SaveLock first (target, milliseconds (0));
        ASSERT_EQ (first.getState(), SaveLock::State::held);
        EXPECT_EQ (SaveLock (target, milliseconds (50)).getState(), SaveLock::State::busy);
    }

    EXPECT_EQ (SaveLock (target, milliseconds (0)).getState(), SaveLock::State::held);
    EXPECT_EQ (namesIn (scratch.getFolder()), juce::StringArray ({ ".Settings.ini.lock" })) << "the lock file stays, the target is not made";
}

TEST (SaveLock, AWaitingLockIsTakenOnceTheHolderLetsGo)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");
    auto holder = std::make_unique<SaveLock> (target, milliseconds (0));
    ASSERT_EQ (holder->getState(), SaveLock::State::held);

    std::thread release ([&holder]
    {
        std::this_thread::sleep_for (milliseconds (100));
        holder.reset();
    });

    EXPECT_EQ (SaveLock (target, milliseconds (20000)).getState(), SaveLock::State::held);
    release.join();
}

// Whatever stands where the lock file would be is left as it is, unopened and unfollowed.
TEST (SaveLock, AnythingButARegularFileInTheLockFilesPlaceIsLeftAlone)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");
    const auto lockFile = SaveLock::fileFor (target);
    const auto elsewhere = scratch.getFolder().getChildFile ("elsewhere");

    const std::pair<const char*, std::function<bool()>> cases[] {
        { "a link to a missing file", [&] { return ::symlink (elsewhere.getFullPathName().toRawUTF8(), lockFile.getFullPathName().toRawUTF8()) == 0; } },
        { "a FIFO", [&] { return ::mkfifo (lockFile.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "a folder", [&] { return lockFile.createDirectory().wasOk(); } },
    };

    for (const auto& [name, make] : cases)
    {
        ASSERT_TRUE (make()) << name;

        const auto state = resultWithin (std::chrono::seconds (20), [&target] { return SaveLock (target, milliseconds (0)).getState(); });
        ASSERT_TRUE (state.has_value()) << name << ": blocked";
        EXPECT_EQ (*state, SaveLock::State::unavailable) << name;
        EXPECT_FALSE (elsewhere.exists()) << name;

        struct stat info {};
        ASSERT_EQ (::lstat (lockFile.getFullPathName().toRawUTF8(), &info), 0) << name;
        EXPECT_FALSE (S_ISREG (info.st_mode)) << name;

        ASSERT_TRUE (lockFile.deleteFile()) << name;
    }
}

// Over NFS an exclusive flock is carried out as a POSIX record lock, which takes a descriptor open
// for writing: a lock file opened only for reading would never be locked there.
TEST (SaveLock, TheLockFileIsOpenForWritingWhileTheLockIsHeld)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");
    const auto lockFile = SaveLock::fileFor (target);

    const std::pair<const char*, std::function<void()>> cases[] {
        { "a new lock file", [] {} },
        { "a lock file already there", [&] { lockFile.create(); } },
    };

    for (const auto& [name, prepare] : cases)
    {
        prepare();

        {
            const SaveLock lock (target, milliseconds (0));
            ASSERT_EQ (lock.getState(), SaveLock::State::held) << name;
            EXPECT_EQ (accessModesOfOpensOf (lockFile), std::vector<int> { O_RDWR }) << name;
        }

        ASSERT_TRUE (lockFile.deleteFile()) << name;
    }
}

// A lock file that another user made, or one on a file system that refuses writing, is locked
// through a read-only open where the file system allows it. Mode bits refuse no write to root, so
// root's case is an immutable file.
TEST (SaveLock, ALockFileThatCannotBeWrittenIsStillLocked)
{
    const ScratchFolder scratch;
    const auto target = scratch.getFolder().getChildFile ("Settings.ini");
    const auto lockFile = SaveLock::fileFor (target);
    const auto path = lockFile.getFullPathName();

    struct Case
    {
        const char* name;
        std::function<void()> refuseWriting, allowWriting;
    };

    const Case cases[] {
        { "mode 0444", [&] { ::chmod (path.toRawUTF8(), 0444); }, [&] { ::chmod (path.toRawUTF8(), 0644); } },
        { "immutable", [&] { setImmutable (lockFile, true); }, [&] { setImmutable (lockFile, false); } },
    };

    juce::StringArray refusing;

    for (const auto& c : cases)
    {
        ASSERT_TRUE (lockFile.create()) << c.name;
        c.refuseWriting();
        const juce::ScopeGuard removeLockFile { [&] { c.allowWriting(); lockFile.deleteFile(); } };

        if (canOpenForWriting (lockFile))
            continue;  // this process may write it all the same

        refusing.add (c.name);
        const SaveLock lock (target, milliseconds (0));
        EXPECT_EQ (lock.getState(), SaveLock::State::held) << c.name;
        EXPECT_EQ (SaveLock (target, milliseconds (0)).getState(), SaveLock::State::busy) << c.name;
    }

    if (refusing.isEmpty())
        GTEST_SKIP() << "no lock file here refuses this process writing";
}
