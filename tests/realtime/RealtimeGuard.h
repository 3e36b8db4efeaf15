#pragma once

#include <cstddef>

/** Counts, on the calling thread only, the heap allocations, frees and mutex locks made while a
    RealtimeGuard is alive. The counting works by interposing malloc, calloc, realloc, free and
    pthread_mutex_lock in this test binary (glibc). */
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;
    ~RealtimeGuard() noexcept;

    size_t getAllocations() const noexcept;
    size_t getFrees() const noexcept;
    size_t getLocks() const noexcept;

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;
};

/** Leaves out of the count, on the calling thread while it is alive, what a RealtimeGuard around
    it would count: the work of a host that the plug-in calls back from within a counted call. */
class RealtimeGuardPause
{
public:
    RealtimeGuardPause() noexcept;
    ~RealtimeGuardPause() noexcept;

    RealtimeGuardPause (const RealtimeGuardPause&) = delete;
    RealtimeGuardPause& operator= (const RealtimeGuardPause&) = delete;

private:
    bool wasCounting;
};
