#pragma once

#include <cstddef>

/** Counts, on the calling thread only, the heap allocations and mutex locks made while a
    RealtimeGuard is alive. The counting works by interposing malloc, calloc, realloc and
    pthread_mutex_lock in this test binary (glibc). */
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;
    ~RealtimeGuard() noexcept;

    size_t getAllocations() const noexcept;
    size_t getLocks() const noexcept;

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;
};
