#include "common/FileReplace.h"

#include "common/SaveLock.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr int maxLinkHops = 40;       // the kernel's own limit on a chain of links
    constexpr int maxNameAttempts = 100;  // a clash of 62^12 names is never expected twice
    constexpr mode_t newFileMode = 0644;

    /** Closes the descriptor and removes the temporary unless the write was handed on. */
    class Temporary
    {
    public:
        Temporary() = default;
        ~Temporary() { discard(); }

        /** Creates a fresh name in folder; 0 or the errno of the last attempt. */
        int create (const std::string& folder)
        {
            static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            std::random_device device;
            std::uniform_int_distribution<size_t> pick (0, sizeof (alphabet) - 2);

            for (int attempt = 0; attempt < maxNameAttempts; ++attempt)
            {
                std::string name (FileReplace::temporaryPrefix);

                for (int i = 0; i < 12; ++i)
                    name += alphabet[pick (device)];

                path = folder + "/" + name + FileReplace::temporarySuffix;
                fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);

                if (fd >= 0)
                    return 0;

                if (errno != EEXIST)
                    break;
            }

            const auto error = errno;
            path.clear();
            return error;
        }

        /** Writes every byte, then flushes it to the disk and closes; 0 or an errno. */
        int fill (const void* data, size_t size, const struct stat* keepModeOf)
        {
            auto* bytes = static_cast<const char*> (data);

            while (size > 0)
            {
                const auto written = ::write (fd, bytes, size);

                if (written < 0 && errno == EINTR)
                    continue;

                if (written <= 0)
                    return written < 0 ? errno : EIO;

                bytes += written;
                size -= (size_t) written;
            }

            if (keepModeOf != nullptr && ::fchmod (fd, keepModeOf->st_mode & 07777) != 0)
                return errno;

            if (::fsync (fd) != 0)
                return errno;

            const auto closed = ::close (fd);
            fd = -1;
            return closed == 0 ? 0 : errno;
        }

        /** Renames the temporary over target; 0 or an errno. */
        int moveTo (const std::string& target)
        {
            if (std::rename (path.c_str(), target.c_str()) != 0)
                return errno;

            path.clear();
            return 0;
        }

    private:
        void discard() noexcept
        {
            if (fd >= 0)
                ::close (fd);

            if (! path.empty())
                ::unlink (path.c_str());
        }

        std::string path;
        int fd = -1;
    };

    std::string pathOf (const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }

    /** Where the link at path points, a relative target taken from the link's folder. */
    juce::File linkTarget (const juce::File& link)
    {
        std::array<char, 4096> buffer {};
        const auto length = ::readlink (pathOf (link).c_str(), buffer.data(), buffer.size() - 1);

        if (length <= 0)
            return {};

        const auto target = juce::String::fromUTF8 (buffer.data(), (int) length);
        return juce::File::isAbsolutePath (target) ? juce::File (target) : link.getSiblingFile (target);
    }

    bool isLink (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (pathOf (file).c_str(), &info) == 0 && S_ISLNK (info.st_mode);
    }
}

juce::File FileReplace::resolveTarget (const juce::File& target)
{
    auto file = target;

    for (int hop = 0; hop < maxLinkHops && isLink (file); ++hop)
        file = linkTarget (file);

    if (file == juce::File() || isLink (file))
        return target;

    // Only a regular file or a name still free is written through: a link to a device or a
    // folder is replaced itself, as no file can be made there.
    struct stat info {};

    if (::stat (pathOf (file).c_str(), &info) == 0 && ! S_ISREG (info.st_mode))
        return target;

    return file;
}

FileReplace::Result FileReplace::createFolders (const juce::File& folder)
{
    const auto path = pathOf (folder);
    struct stat info {};

    if (::stat (path.c_str(), &info) == 0)
        return { S_ISDIR (info.st_mode) ? 0 : ENOTDIR };

    if (errno != ENOENT)
        return { errno };

    const auto parent = folder.getParentDirectory();

    if (parent != folder)
        if (const auto made = createFolders (parent); ! made)
            return made;

    if (::mkdir (path.c_str(), 0777) != 0 && errno != EEXIST)
        return { errno };

    return { ::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode) ? 0 : ENOTDIR };
}

namespace
{
    /** Writes into a temporary beside the file target names and renames it over that file.
        fill (temporary, modeToKeep) writes the temporary and gives 0 or an errno, or gives
        nothing when there is nothing to write. */
    template <typename Fill>
    FileReplace::Result replace (const juce::File& target, FileReplace::Link link,
                                 std::optional<std::chrono::milliseconds> lockWait, Fill&& fill)
    {
        if (target == juce::File())
            return { ENOENT };

        const auto file = link == FileReplace::Link::writeThrough ? FileReplace::resolveTarget (target) : target;

        if (const auto folder = FileReplace::createFolders (file.getParentDirectory()); ! folder)
            return folder;

        // Held until the temporary is renamed or removed.
        std::optional<SaveLock> lock;

        if (lockWait && lock.emplace (file, *lockWait).getState() == SaveLock::State::busy)
            return { EWOULDBLOCK };

        // An existing file keeps who may read it: a settings file made private stays private.
        struct stat existing {};
        const auto keepMode = ::lstat (pathOf (file).c_str(), &existing) == 0 && S_ISREG (existing.st_mode);

        Temporary temporary;

        if (const auto error = temporary.create (pathOf (file.getParentDirectory())); error != 0)
            return { error };

        const std::optional<int> filled = fill (temporary, keepMode ? &existing : nullptr);

        if (! filled)
            return {};

        if (*filled != 0)
            return { *filled };

        return { temporary.moveTo (pathOf (file)) };
    }
}

FileReplace::Result FileReplace::write (const juce::File& target, const void* data, size_t size, Link link)
{
    return replace (target, link, std::nullopt, [data, size] (Temporary& temporary, const struct stat* keepModeOf)
    {
        return std::optional<int> (temporary.fill (data, size, keepModeOf));
    });
}

FileReplace::Result FileReplace::write (const juce::File& target, const std::function<Contents()>& makeContents, Link link,
                                        std::optional<std::chrono::milliseconds> lockWait)
{
    return replace (target, link, lockWait, [&makeContents] (Temporary& temporary, const struct stat* keepModeOf)
    {
        const auto contents = makeContents();

        if (! contents.bytes)
            return contents.error == 0 ? std::optional<int>() : std::optional<int> (contents.error);

        return std::optional<int> (temporary.fill (contents.bytes->getData(), contents.bytes->getSize(), keepModeOf));
    });
}

FileReplace::Result FileReplace::write (const juce::File& target, const juce::MemoryBlock& data, Link link)
{
    return write (target, data.getData(), data.getSize(), link);
}
