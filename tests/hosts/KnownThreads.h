#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

/** The threads that have called a plug-in through a test host: the threads the host knows. A
    host answers a plug-in's report on the thread it comes on, and some hosts (Ardour writing an
    automation lane) end on a thread of the plug-in's own. Lock-free, so that the audio thread may
    note itself; a test has far fewer threads than places. */
class KnownThreads
{
public:
    void noteThisThread() noexcept
    {
        if (containsThisThread())
            return;

        for (auto& known : threads)
        {
            auto empty = std::thread::id();

            if (known.compare_exchange_strong (empty, std::this_thread::get_id()))
                return;
        }
    }

    bool containsThisThread() const noexcept
    {
        const auto thisThread = std::this_thread::get_id();
        return std::any_of (threads.begin(), threads.end(), [thisThread] (const auto& known) { return known.load() == thisThread; });
    }

private:
    std::array<std::atomic<std::thread::id>, 64> threads {};
};
