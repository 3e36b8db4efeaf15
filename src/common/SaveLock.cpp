#include "common/SaveLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr mode_t lockFileMode = 0644;

    // A save holds the lock for a read, a write and a flush of a small file: the waiter looks
    // again soon, and less often the longer the holder takes.
    constexpr auto firstPause = std::chrono::microseconds (200);
    constexpr auto longestPause = std::chrono::microseconds (5000);

    /** Whether an open for writing failed only for want of the right to write, where an open for
        reading may still succeed: a lock file another user made or made immutable, a read-only
        mount, a program running from it. */
    bool writingWasRefused (int error) noexcept
    {
        return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
    }

    /** The lock file opened for locking, made when missing; -1 when it cannot be had. */
    int openLockFile (const juce::File& file)
    {
        const auto path = file.getFullPathName().toStdString();
        struct stat info {};

        // Anything else in its place is left unopened: a link is not followed, and a FIFO or a
        // device is never opened.
        if (::lstat (path.c_str(), &info) == 0 && ! S_ISREG (info.st_mode))
            return -1;

        // For writing: over NFS an exclusive flock is carried out as a POSIX record lock, which
        // takes a descriptor open for writing. Read-only where writing is refused, which still
        // locks on a local file system. Without blocking, in case a FIFO took its place since the
        // look, and the type checked again on what was opened.
        constexpr auto flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        auto fd = ::open (path.c_str(), O_RDWR | flags, lockFileMode);

        if (fd < 0 && writingWasRefused (errno))
            fd = ::open (path.c_str(), O_RDONLY | flags, lockFileMode);

        if (fd >= 0 && (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode)))
        {
            ::close (fd);
            return -1;
        }

        return fd;
    }
}

SaveLock::SaveLock (const juce::File& target, std::chrono::milliseconds wait)
    : fd (openLockFile (fileFor (target)))
{
    if (fd < 0)
        return;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = firstPause;

    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        {
            state = State::held;
            return;
        }

        const auto error = errno;

        if (error == EINTR)
            continue;

        const auto left = deadline - std::chrono::steady_clock::now();

        if (error != EWOULDBLOCK || left <= std::chrono::steady_clock::duration::zero())
        {
            state = error == EWOULDBLOCK ? State::busy : State::unavailable;
            break;
        }

        std::this_thread::sleep_for (std::min<std::chrono::steady_clock::duration> (pause, left));
        pause = std::min (pause * 2, longestPause);
    }

    ::close (fd);
    fd = -1;
}

SaveLock::~SaveLock()
{
    if (fd < 0)
        return;

    // Released on this object's open itself, even where a fork has shared it since.
    ::flock (fd, LOCK_UN);
    ::close (fd);
}

juce::File SaveLock::fileFor (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + ".lock");
}
