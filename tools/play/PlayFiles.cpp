#include "play/PlayFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Holds the folder's lock while alive: a run clears out leftovers and makes its own
        temporaries under it, so that no other run takes a temporary for a leftover in the moment
        between its making and its lock. Without a lock (a file system that has none) it goes on
        all the same. */
    class FolderLock
    {
    public:
        explicit FolderLock (const juce::File& folder)
            : descriptor (open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        {
            if (descriptor >= 0)
                while (flock (descriptor, LOCK_EX) != 0 && errno == EINTR) {}
        }

        ~FolderLock()
        {
            if (descriptor >= 0)
                close (descriptor);
        }

    private:
        const int descriptor;
    };
}

PlayFiles::PlayFiles (const juce::File& outFolder)
    : folder (outFolder)
{
}

PlayFiles::~PlayFiles()
{
    discard();
}

bool PlayFiles::prepare()
{
    const FolderLock lock (folder);
    removeStaleTemporaries (folder);
    return makeTemporary (temporaries[0], ".mid") && makeTemporary (temporaries[1], ".txt");
}

bool PlayFiles::makeTemporary (Temporary& temporary, const char* extension)
{
    auto& random = juce::Random::getSystemRandom();

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto name = juce::String (temporaryPrefix) + juce::String::toHexString (random.nextInt()) + extension;
        const auto file = folder.getChildFile (name);
        const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (descriptor < 0)
        {
            if (errno == EEXIST)
                continue;

            return false;
        }

        flock (descriptor, LOCK_EX | LOCK_NB);
        temporary.file = file;
        temporary.descriptor = descriptor;
        return true;
    }

    return false;
}

void PlayFiles::release (Temporary& temporary, bool remove)
{
    if (temporary.descriptor < 0)
        return;

    if (remove)
        unlink (temporary.file.getFullPathName().toRawUTF8());

    close (temporary.descriptor);
    temporary.descriptor = -1;
}

bool PlayFiles::commit()
{
    // rename replaces the file in one step: a reader finds the old file or the new one, never none.
    const auto moveOver = [] (const juce::File& temporary, const juce::File& file)
    {
        return std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
    };

    const auto moved = moveOver (getMidiTemporary(), getMidiFile()) && moveOver (getTextTemporary(), getTextFile());

    // A temporary that was not moved is removed, a moved one has become its file: either way the
    // locks go.
    for (auto& temporary : temporaries)
        release (temporary, temporary.file.existsAsFile());

    return moved;
}

void PlayFiles::discard()
{
    for (auto& temporary : temporaries)
        release (temporary, true);
}

int PlayFiles::removeStaleTemporaries (const juce::File& folder)
{
    int removed = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();

        if (! file.getFileName().startsWith (temporaryPrefix))
            continue;

        const auto path = file.getFullPathName();
        struct stat before;

        // Regular files only, never through a link; a FIFO or device is not even opened.
        if (lstat (path.toRawUTF8(), &before) != 0 || ! S_ISREG (before.st_mode))
            continue;

        const auto descriptor = open (path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0)
            continue;

        struct stat opened;

        // The same file still, and held by no running player: a run that is writing holds its
        // temporaries until they are moved or removed.
        if (fstat (descriptor, &opened) == 0 && opened.st_dev == before.st_dev && opened.st_ino == before.st_ino
            && flock (descriptor, LOCK_EX | LOCK_NB) == 0 && unlink (path.toRawUTF8()) == 0)
            ++removed;

        close (descriptor);
    }

    return removed;
}
