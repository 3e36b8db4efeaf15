#pragma once

#include <cstddef>
#include <functional>

/*  The heap allocations and frees of the calling thread, seen through operator new, malloc,
    calloc, realloc and free, which AllocationInjector.cpp replaces and interposes (glibc) in the test binary that
    compiles it, and so in the plug-ins it loads: one interposer for the counting of the real-time
    guard and the failures injected here. Only the thread that made a watch is watched.

    Only an operator new can be made to fail: it throws std::bad_alloc, as when memory runs out.
    The C allocations are counted but always succeed, because JUCE's heap blocks do not check
    what malloc returns (a null block is used as if it were there), and the crash that follows is
    nothing a caller can catch: the faults to find here are the exceptions. */

/** Counts the calling thread's allocations while it is alive and, when given a number, makes that
    allocation (the first is 1) fail when it is an operator new, and every other one succeed.
    An observer, when given, is called with each allocation's number before it is made, unwatched:
    it must not throw, and it sees the program between two of its steps. */
class AllocationWatch
{
public:
    using Observer = std::function<void (size_t allocation)>;

    explicit AllocationWatch (size_t allocationToFail = 0, Observer observer = {}) noexcept;
    ~AllocationWatch() noexcept;

    size_t getAllocations() const noexcept;

    /** The calls of free the calling thread has made while watched, of a null pointer too. */
    size_t getFrees() const noexcept;

    /** Whether an allocation failed: the one to fail came, and it was an operator new. */
    bool hasFailedOne() const noexcept;

    /** Whether the calling thread's allocations are watched: a watch is alive, and no pause
        made since. */
    static bool isWatching() noexcept;

    AllocationWatch (const AllocationWatch&) = delete;
    AllocationWatch& operator= (const AllocationWatch&) = delete;

private:
    struct Saved
    {
        bool watching;
        size_t allocations, frees, allocationToFail;
        bool failed;
        const Observer* observer;
    };

    Observer observer;
    Saved outer;
};

/** Leaves the calling thread's allocations unwatched while it is alive: neither counted nor
    failed. For the work of a host that the plug-in calls back from within a watched call. */
class AllocationWatchPause
{
public:
    AllocationWatchPause() noexcept;
    ~AllocationWatchPause() noexcept;

    AllocationWatchPause (const AllocationWatchPause&) = delete;
    AllocationWatchPause& operator= (const AllocationWatchPause&) = delete;

private:
    bool wasWatching;
};
