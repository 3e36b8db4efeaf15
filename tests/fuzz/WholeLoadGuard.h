#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <time.h>

/** Runs one fuzz input's whole load (reader, name filter, tree conversion, restore) and aborts,
    so that libFuzzer keeps the input, when an exception leaves it or it takes longer than any
    document should: a slow input is as much a finding as a crash. The time is the thread's own
    CPU time, and an input found slow is loaded once more and counts as slow only when it is slow
    again: a load costs the same each time, while the file system or the sanitizer's allocator
    may take a moment of their own in any one load. */
struct WholeLoadGuard
{
    static constexpr std::chrono::milliseconds slowest { 100 };

    template <typename Load>
    static void run (Load&& load)
    {
        if (timeOf (load) > slowest)
        {
            if (const auto again = timeOf (load); again > slowest)
            {
                std::fprintf (stderr, "One input took %lld ms to load, twice\n", (long long) again.count());
                std::abort();
            }
        }
    }

private:
    static std::chrono::nanoseconds threadTime() noexcept
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds (now.tv_sec) + std::chrono::nanoseconds (now.tv_nsec);
    }

    template <typename Load>
    static std::chrono::milliseconds timeOf (Load& load)
    {
        const auto start = threadTime();

        try
        {
            load();
        }
        catch (const std::exception& e)
        {
            std::fprintf (stderr, "An exception left the load: %s\n", e.what());
            std::abort();
        }
        catch (...)
        {
            std::fputs ("An exception left the load\n", stderr);
            std::abort();
        }

        return std::chrono::duration_cast<std::chrono::milliseconds> (threadTime() - start);
    }
};
