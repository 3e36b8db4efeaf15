#include <gtest/gtest.h>

#include "common/SaveLock.h"
#include "support/ScratchFolder.h"
#include "support/Watchdog.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using std::chrono::milliseconds;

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
