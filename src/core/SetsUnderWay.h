#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

/** Counts the parameter sets under way, so that one thread can wait for every set that began
    before a given moment to end, while sets go on starting on every other thread meanwhile.

    A set chooses the snapshot it stores into as it begins: a restore that selects a snapshot
    waits, once it has, for the sets that may have chosen the snapshot selected before, and only
    then writes the document's snapshots, which such a set would otherwise overwrite.

    Entering and leaving take an atomic add each and never wait, so the audio thread may set
    values; only the thread that waits spins, for sets whose sections hold no lock and call
    nothing that may wait. Sets begun since the wait started count apart (two counts, taken in
    turn): a waiter waits for a bounded number of sets, however many threads keep setting. */
class SetsUnderWay
{
public:
    /** One set, for its lifetime. */
    class Section
    {
    public:
        explicit Section (SetsUnderWay& owner) noexcept : count (owner.enter()) {}
        ~Section() { count.fetch_sub (1); }

    private:
        std::atomic<int>& count;

        JUCE_DECLARE_NON_COPYABLE (Section)
    };

    /** Returns once every set that began before this call has ended. Never call it within a
        Section of the same thread. */
    void waitForEarlierSets() noexcept
    {
        const auto& earlier = counts[(size_t) (turn.fetch_add (1) & 1u)];

        while (earlier.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<int>& enter() noexcept
    {
        // A set that reads the old turn as a waiter moves it on may count itself only after the
        // waiter has looked: it then chooses its snapshot after that look, and so after whatever
        // the waiter changed before it began to wait (every access here is sequentially
        // consistent).
        auto& count = counts[(size_t) (turn.load() & 1u)];
        count.fetch_add (1);
        return count;
    }

    std::atomic<std::uint32_t> turn { 0 };
    std::array<std::atomic<int>, 2> counts {};
};
