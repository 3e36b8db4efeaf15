#include "gui/midifx/DragOutFile.h"

#include "engine/MidiTakeFile.h"

#include <cerrno>
#include <cstdlib>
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
}

juce::File DragOutFile::getPrivateFolder()
{
    if (const auto runtime = findRuntimeFolder(); runtime != juce::File())
        return claimFolder (runtime.getChildFile ("kova-strata2"));

    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    return claimFolder (temp.getChildFile ("kova-strata2-" + juce::String ((int) geteuid())));
}

DragOutFile::Written DragOutFile::writeTake (const juce::MidiMessageSequence& take)
{
    const auto folder = getPrivateFolder();

    if (folder == juce::File())
        return { {}, { EACCES } };

    const auto result = writeTakeInto (take, folder);
    return { result ? folder.getChildFile (fileName) : juce::File(), result };
}

FileReplace::Result DragOutFile::writeTakeInto (const juce::MidiMessageSequence& take, const juce::File& folder)
{
    // The rename replaces whatever sits at the name (a link included) in one step.
    return MidiTakeFile::write (take, folder.getChildFile (fileName), FileReplace::Link::replace);
}
