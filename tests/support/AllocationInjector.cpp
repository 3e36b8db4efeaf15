#include "AllocationInjector.h"

#include <new>
#include <utility>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
}

namespace
{
    thread_local bool watching = false;
    thread_local size_t allocations = 0;
    thread_local size_t frees = 0;
    thread_local size_t allocationToFail = 0;
    thread_local bool failed = false;
    thread_local const AllocationWatch::Observer* observer = nullptr;

    /** Counts one allocation of the calling thread; true when it is the one to fail. */
    bool countAllocation() noexcept
    {
        if (! watching)
            return false;

        ++allocations;

        if (observer != nullptr && *observer)
        {
            const AllocationWatchPause unwatched;
            (*observer) (allocations);
        }

        return allocations == allocationToFail;
    }
}

// Counted, never failed: see the header.
extern "C"
{
    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        countAllocation();
        return __libc_realloc (pointer, size);
    }

    // A null pointer's free is counted too: it does nothing, but the call is made all the same,
    // and a real-time checker that interposes free (lv2lint) counts it.
    void free (void* pointer)
    {
        if (watching)
            ++frees;

        __libc_free (pointer);
    }
}

// The library's array and nothrow forms call this one. It takes its memory from the C library
// directly, so that each allocation is counted once.
void* operator new (size_t size)
{
    if (countAllocation())
    {
        failed = true;
        throw std::bad_alloc();
    }

    const auto bytes = size > 0 ? size : 1;

    for (;;)
    {
        if (auto* pointer = __libc_malloc (bytes))
            return pointer;

        if (auto* handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

AllocationWatch::AllocationWatch (size_t allocationToFailIn, Observer observerIn) noexcept
    : observer (std::move (observerIn)),
      outer { watching, allocations, frees, allocationToFail, failed, ::observer }
{
    allocations = 0;
    frees = 0;
    allocationToFail = allocationToFailIn;
    failed = false;
    ::observer = &observer;
    watching = true;
}

AllocationWatch::~AllocationWatch() noexcept
{
    watching = outer.watching;
    allocations = outer.allocations;
    frees = outer.frees;
    allocationToFail = outer.allocationToFail;
    failed = outer.failed;
    ::observer = outer.observer;
}

size_t AllocationWatch::getAllocations() const noexcept { return allocations; }
size_t AllocationWatch::getFrees() const noexcept { return frees; }
bool AllocationWatch::hasFailedOne() const noexcept { return failed; }
bool AllocationWatch::isWatching() noexcept { return watching; }

AllocationWatchPause::AllocationWatchPause() noexcept
    : wasWatching (watching)
{
    watching = false;
}

AllocationWatchPause::~AllocationWatchPause() noexcept
{
    watching = wasWatching;
}
