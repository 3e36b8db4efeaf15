#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <time.h>

/** Runs one fuzz input's whole load (reader, name filter, tree conversion, restore) and aborts,
    so that libFuzzer keeps the input, when an exception leaves it or it takes longer than any
    document should: a slow input is as much a finding as a crash. The time is the thread's own
    CPU time, so that a machine busy with other work does not make an input slow. */
struct WholeLoadGuard
{
    static constexpr std::chrono::milliseconds slowest { 100 };

    static std::chrono::nanoseconds threadTime() noexcept
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds (now.tv_sec) + std::chrono::nanoseconds (now.tv_nsec);
    }

    template <typename Load>
    static void run (Load&& load)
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

        const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (threadTime() - start);

        if (took > slowest)
        {
            std::fprintf (stderr, "One input took %lld ms to load\n", (long long) took.count());
            std::abort();
        }
    }
};
