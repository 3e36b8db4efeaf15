#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

/** Where a set and a waiter of BasicSetsUnderWay may be held, for a test that puts their steps in
    a chosen order; the product's do nothing. */
struct SetsUnderWayNoPauses
{
    /** A set has read the turn, and has not counted itself yet. */
    static void turnRead() noexcept {}
    /** A set has counted itself in the turn it read, which no waiter had moved on meanwhile: it
        has begun, and chooses its snapshot next. */
    static void begun() noexcept {}
    /** A waiter has found a set it waits for still under way, and looks again. */
    static void waiting() noexcept {}
};

/** Counts the parameter sets under way, so that one thread can wait for every set that began
    before a given moment to end, while sets go on starting on every other thread meanwhile.

    A set chooses the snapshot it stores into as it begins: a restore that selects a snapshot
    waits, once it has, for the sets that may have chosen the snapshot selected before, and only
    then writes the document's snapshots, which such a set would otherwise overwrite.

    A set counts itself in the count of the turn it reads, then reads the turn again: when a waiter
    moved it on in between, the set counts itself out and begins again in the new turn. So every
    set that has begun is counted in the turn it began in, and every earlier turn's sets have
    ended: a waiter moves the turn on and waits for the old turn's count, one waiter at a time.
    Sets begun since the wait started count in the new turn: a waiter waits for a bounded number
    of sets, however many threads keep setting.

    Beginning and ending take a few atomic operations and never wait, so the audio thread may set
    values; a set begins again only when a waiter moved the turn on within those few operations.
    Only the waiter spins, for sets whose sections hold no lock and call nothing that may wait.
    Every access here is sequentially consistent. */
template <typename Pauses = SetsUnderWayNoPauses>
class BasicSetsUnderWay
{
public:
    /** One set, for its lifetime. */
    class Section
    {
    public:
        explicit Section (BasicSetsUnderWay& owner) noexcept : count (owner.begin()) {}
        ~Section() { count.fetch_sub (1); }

    private:
        std::atomic<int>& count;

        JUCE_DECLARE_NON_COPYABLE (Section)
    };

    /** Returns once every set that began before this call has ended. Never call it within a
        Section of the same thread. */
    void waitForEarlierSets() noexcept
    {
        // A set of the turn before the last one was waited for by the waiter that moved that turn
        // on, which has returned before this one moves the turn on again.
        const juce::ScopedLock oneWaiterAtATime (waiterLock);
        const auto& earlier = countOf (turn.fetch_add (1));

        while (earlier.load() != 0)
        {
            Pauses::waiting();
            std::this_thread::yield();
        }
    }

private:
    std::atomic<int>& countOf (std::uint64_t turnNumber) noexcept { return counts[(size_t) (turnNumber & 1u)]; }

    std::atomic<int>& begin() noexcept
    {
        for (;;)
        {
            const auto seen = turn.load();
            Pauses::turnRead();
            auto& count = countOf (seen);
            count.fetch_add (1);

            // Still the turn it read: a waiter that moves it on from now on finds this set counted.
            if (turn.load() == seen)
            {
                Pauses::begun();
                return count;
            }

            count.fetch_sub (1);
        }
    }

    std::atomic<std::uint64_t> turn { 0 };
    std::array<std::atomic<int>, 2> counts {};
    juce::CriticalSection waiterLock;
};

using SetsUnderWay = BasicSetsUnderWay<>;
