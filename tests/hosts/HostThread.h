#pragma once

#include <atomic>
#include <functional>
#include <thread>

/** A thread of the host's (or of the user's at the mouse) that runs a job and says when it has
    ended; joined when it goes. */
class HostThread
{
public:
    explicit HostThread (std::function<void()> job)
        : thread ([this, work = std::move (job)] { work(); done = true; })
    {
    }

    ~HostThread() { thread.join(); }

    bool isDone() const noexcept { return done.load(); }

private:
    std::atomic<bool> done { false };
    std::thread thread;

    HostThread (const HostThread&) = delete;
    HostThread& operator= (const HostThread&) = delete;
};
