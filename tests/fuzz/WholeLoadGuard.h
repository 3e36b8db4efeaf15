#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

/** Runs one fuzz input's whole load (reader, name filter, tree conversion, restore) and aborts,
    so that libFuzzer keeps the input, when an exception leaves it or it takes longer than any
    document should: a slow input is as much a finding as a crash. */
struct WholeLoadGuard
{
    static constexpr std::chrono::milliseconds slowest { 100 };

    template <typename Load>
    static void run (Load&& load)
    {
        const auto start = std::chrono::steady_clock::now();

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

        const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start);

        if (took > slowest)
        {
            std::fprintf (stderr, "One input took %lld ms to load\n", (long long) took.count());
            std::abort();
        }
    }
};
