#include "RealtimeGuard.h"

#include <dlfcn.h>
#include <pthread.h>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
}

namespace
{
    using MutexLock = int (*) (pthread_mutex_t*);

    // Resolved before main, so that looking it up never happens while counting.
    const MutexLock realMutexLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    thread_local bool counting = false;
    thread_local size_t allocations = 0;
    thread_local size_t frees = 0;
    thread_local size_t locks = 0;
}

extern "C"
{
    void* malloc (size_t size)
    {
        if (counting)
            ++allocations;

        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        if (counting)
            ++allocations;

        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        if (counting)
            ++allocations;

        return __libc_realloc (pointer, size);
    }

    void free (void* pointer)
    {
        if (counting && pointer != nullptr)
            ++frees;

        __libc_free (pointer);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (counting)
            ++locks;

        return realMutexLock (mutex);
    }
}

RealtimeGuard::RealtimeGuard() noexcept
{
    allocations = 0;
    frees = 0;
    locks = 0;
    counting = true;
}

RealtimeGuard::~RealtimeGuard() noexcept
{
    counting = false;
}

size_t RealtimeGuard::getAllocations() const noexcept { return allocations; }
size_t RealtimeGuard::getFrees() const noexcept { return frees; }
size_t RealtimeGuard::getLocks() const noexcept { return locks; }

RealtimeGuardPause::RealtimeGuardPause() noexcept
    : wasCounting (counting)
{
    counting = false;
}

RealtimeGuardPause::~RealtimeGuardPause() noexcept
{
    counting = wasCounting;
}
