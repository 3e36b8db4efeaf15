#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Marks the calling thread as the one whose stores into the per-snapshot records go into one
    snapshot, for the scope's life, whichever snapshot another thread selects meanwhile: a push
    writes back into the snapshot it reads, a restore into the snapshot it selects. A pin nested
    in another (a listener selecting a snapshot) restores the outer one when it ends. */
class StoresPin
{
public:
    StoresPin (std::atomic<juce::Thread::ThreadID>& threadToSet, std::atomic<int>& snapshotToSet, int snapshot) noexcept
        : thread (threadToSet), pinnedSnapshot (snapshotToSet),
          previousThread (threadToSet.load()), previousSnapshot (snapshotToSet.load())
    {
        pinnedSnapshot = snapshot;
        thread = juce::Thread::getCurrentThreadId();
    }

    ~StoresPin()
    {
        thread = previousThread;
        pinnedSnapshot = previousSnapshot;
    }

private:
    std::atomic<juce::Thread::ThreadID>& thread;
    std::atomic<int>& pinnedSnapshot;
    const juce::Thread::ThreadID previousThread;
    const int previousSnapshot;

    JUCE_DECLARE_NON_COPYABLE (StoresPin)
};
