#include "RealtimeGuard.h"

#include <dlfcn.h>
#include <pthread.h>

namespace
{
    using MutexLock = int (*) (pthread_mutex_t*);

    // Resolved before main, so that looking it up never happens while counting.
    const MutexLock realMutexLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));

    thread_local size_t locks = 0;
}

extern "C"
{
    // Counted while the thread's allocations are: a pause leaves both out.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (AllocationWatch::isWatching())
            ++locks;

        return realMutexLock (mutex);
    }
}

RealtimeGuard::RealtimeGuard() noexcept
{
    locks = 0;
}

size_t RealtimeGuard::getAllocations() const noexcept { return allocations.getAllocations(); }
size_t RealtimeGuard::getFrees() const noexcept { return allocations.getFrees(); }
size_t RealtimeGuard::getLocks() const noexcept { return locks; }
