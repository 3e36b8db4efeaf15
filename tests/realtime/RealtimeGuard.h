#pragma once

#include "support/AllocationInjector.h"

#include <cstddef>

/** Counts, on the calling thread only, the heap allocations, frees and mutex locks made while a
    RealtimeGuard is alive. The counting works by interposing pthread_mutex_lock in this test
    binary (glibc), and the allocations and frees are an AllocationWatch's. */
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;

    size_t getAllocations() const noexcept;
    size_t getFrees() const noexcept;
    size_t getLocks() const noexcept;

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;

private:
    AllocationWatch allocations;
};

/** Leaves out of the count, on the calling thread while it is alive, what a RealtimeGuard around
    it would count: the work of a host that the plug-in calls back from within a counted call. */
class RealtimeGuardPause
{
public:
    RealtimeGuardPause() noexcept = default;

    RealtimeGuardPause (const RealtimeGuardPause&) = delete;
    RealtimeGuardPause& operator= (const RealtimeGuardPause&) = delete;

private:
    AllocationWatchPause pause;
};
