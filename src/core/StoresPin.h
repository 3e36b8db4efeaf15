#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Marks the calling thread as the one whose sets of per-snapshot values go into one snapshot,
    for the scope's life, whichever snapshot another thread selects meanwhile: a restore's values
    go into the snapshot it selects. A pin nested in another restores the outer one when it ends. */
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
