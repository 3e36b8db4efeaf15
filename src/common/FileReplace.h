#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <optional>

/** Replaces a file the user keeps with new contents in one step.

    The contents go to a temporary file of this write's own beside the target: a hidden name drawn
    at random and created exclusively (O_CREAT | O_EXCL | O_NOFOLLOW, another name on a clash), so
    that no other writer, in this process or another, can be given it. It is written, flushed to
    the disk and closed, then renamed over the target. A reader sees the old file or the new one,
    never a part; two saves at once each land whole; a failed save keeps the old file and leaves
    no temporary behind. Missing parent folders are made first.

    Every failure reports the errno of the step that failed, so that the user can be told why.
    Any thread but the audio thread (it allocates and does I/O). */
namespace FileReplace
{
    /** What a write came to: error 0 when the target holds the new contents, else an errno. */
    struct Result
    {
        int error = 0;

        bool wasOk() const noexcept { return error == 0; }
        explicit operator bool() const noexcept { return wasOk(); }
    };

    /** What a write does when the target is a symbolic link. */
    enum class Link
    {
        replace,      // the link itself is replaced by the new file
        writeThrough  // the file the link names (after every link in a chain) is replaced, when
                      // that is a regular file or does not exist; anything else replaces the link
    };

    /** The prefix and suffix of every temporary name: hidden, and with no extension a reader of
        presets or settings takes. */
    constexpr const char* temporaryPrefix = ".kova-save-";
    constexpr const char* temporarySuffix = ".tmp";

    /** Replaces target with size bytes at data. A new file gets mode 0644 (less the umask); an
        existing one keeps its permission bits. */
    [[nodiscard]] Result write (const juce::File& target, const void* data, size_t size, Link link = Link::replace);

    [[nodiscard]] Result write (const juce::File& target, const juce::MemoryBlock& data, Link link = Link::replace);

    /** What a write's contents came to: the bytes to write, or none to leave the target as it
        is, reported as error (0 when there was nothing to change). */
    struct Contents
    {
        std::optional<juce::MemoryBlock> bytes;
        int error = 0;
    };

    /** Replaces target with what makeContents gives, made only once this write's temporary
        exists, so that it can start from what the target holds at that moment (a file that
        others change too, merged rather than overwritten). An exception from makeContents
        leaves the target and no temporary.

        With a lockWait, the other saves of the same file that lock it too are kept out from
        before makeContents runs until the rename: the write holds the SaveLock of the file it
        replaces (beside the file a link names, when it writes through one), waiting at most
        lockWait for it. When another save holds it all that time, the write fails with
        EWOULDBLOCK and changes nothing. When no lock file can be had, the write goes on
        unlocked, as one without a lockWait: a folder that takes no lock file takes no temporary
        either, and the write says why. */
    [[nodiscard]] Result write (const juce::File& target, const std::function<Contents()>& makeContents,
                                Link link = Link::replace, std::optional<std::chrono::milliseconds> lockWait = {});

    /** The folder and its missing parents made; ENOTDIR when something else stands in the way. */
    [[nodiscard]] Result createFolders (const juce::File& folder);

    /** The file a write with Link::writeThrough replaces for target. */
    juce::File resolveTarget (const juce::File& target);
}
