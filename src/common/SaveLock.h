#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

/** Keeps the other saves of one file out while it lives, those of other processes and those of
    other threads of this one alike: an advisory lock (flock) on a hidden file beside it.

    The lock belongs to this object's own open of the lock file, so two of them exclude each other
    within one process too (a POSIX record lock would not, and would be dropped as soon as any
    descriptor of the file closed). The kernel drops it when the holder closes it or dies: a
    saver that crashed leaves no stale lock. The lock file is made when missing and never
    removed nor replaced: a saver that removed it could leave the next two locking two different
    files. Only a regular file is opened as one, never through a link. It is opened for writing,
    which an exclusive lock over NFS needs; one this process may only read (another user's, or on
    a read-only mount) is opened read-only, which locks on a local file system but not over NFS.

    Any thread but the audio thread: it does I/O and may wait. */
class SaveLock
{
public:
    /** Takes the lock of target, waiting at most wait while another save holds it. The folder of
        target must exist. */
    SaveLock (const juce::File& target, std::chrono::milliseconds wait);
    ~SaveLock();

    enum class State
    {
        held,        // other saves of the file wait for this one
        busy,        // another save held it for all of the wait
        unavailable  // no lock file could be had: the folder takes no new file, something else
                     // than a regular file stands in its place, or the file system has no locks
                     // (NFS has none for a lock file this process may not write)
    };

    State getState() const noexcept { return state; }

    /** The lock file of target: beside it, hidden, with no extension a reader of presets or
        settings takes. */
    static juce::File fileFor (const juce::File& target);

private:
    int fd = -1;
    State state = State::unavailable;

    JUCE_DECLARE_NON_COPYABLE (SaveLock)
};
