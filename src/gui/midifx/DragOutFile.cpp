#include "gui/midifx/DragOutFile.h"

#include "engine/MidiTakeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    constexpr mode_t privateMode = 0700;

    /** A real folder (not a link to one) that belongs to this user. */
    bool isOwnFolder (const juce::File& folder)
    {
        struct stat info {};

        if (lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        return S_ISDIR (info.st_mode) && info.st_uid == geteuid();
    }

    /** The runtime folder the session gives this user, when it is one. */
    juce::File findRuntimeFolder()
    {
        const auto* path = std::getenv ("XDG_RUNTIME_DIR");

        if (path == nullptr || ! juce::File::isAbsolutePath (path))
            return {};

        const juce::File folder (path);
        return isOwnFolder (folder) ? folder : juce::File();
    }

    /** folder made 0700 when missing; kept only when it is ours and not a link. */
    juce::File claimFolder (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();

        if (mkdir (path.toRawUTF8(), privateMode) != 0 && errno != EEXIST)
            return {};

        if (! isOwnFolder (folder))
            return {};

        // Ours but opened up by someone's umask or chmod: close it again.
        if (chmod (path.toRawUTF8(), privateMode) != 0)
            return {};

        return folder;
    }

    bool writeAll (int fd, const juce::MemoryBlock& data)
    {
        auto* bytes = static_cast<const char*> (data.getData());
        auto remaining = data.getSize();

        while (remaining > 0)
        {
            const auto written = ::write (fd, bytes, remaining);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            remaining -= (size_t) written;
        }

        return true;
    }
}

juce::File DragOutFile::getPrivateFolder()
{
    if (const auto runtime = findRuntimeFolder(); runtime != juce::File())
        return claimFolder (runtime.getChildFile ("kova-strata2"));

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    return claimFolder (temp.getChildFile ("kova-strata2-" + juce::String ((int) geteuid())));
}

juce::File DragOutFile::writeTake (const juce::MidiMessageSequence& take)
{
    const auto folder = getPrivateFolder();

    if (folder == juce::File() || ! writeTakeInto (take, folder))
        return {};

    return folder.getChildFile (fileName);
}

bool DragOutFile::writeTakeInto (const juce::MidiMessageSequence& take, const juce::File& folder)
{
    juce::MemoryOutputStream bytes;

    if (! MidiTakeFile::toMidiFile (take).writeTo (bytes))
        return false;

    const auto target = folder.getChildFile (fileName).getFullPathName();
    auto temporary = (target + ".XXXXXX").toStdString();
    const auto fd = mkstemp (temporary.data()); // O_EXCL, 0600: never an existing file or link

    if (fd < 0)
        return false;

    const auto written = writeAll (fd, bytes.getMemoryBlock());
    const auto closed = ::close (fd) == 0;

    // rename replaces whatever sits at the name (a link included) in one step.
    if (written && closed && std::rename (temporary.c_str(), target.toRawUTF8()) == 0)
        return true;

    ::unlink (temporary.c_str());
    return false;
}
