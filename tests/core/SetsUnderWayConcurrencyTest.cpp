#include <gtest/gtest.h>

#include "core/SetsUnderWay.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A restore waits for every set that began before its wait, whatever the order in which a set's
// steps and the waits meet: here a set is held where it has read the turn and where it has begun,
// while one restore waits and then another, in the one order that let the second restore go on
// past a set still under way. Then sets and waits run free (again under ThreadSanitizer).
namespace
{
    /** Steps that the test lets happen one at a time, each seen by the test once it is reached. */
    class Script
    {
    public:
        enum Step { setReadTheTurn, setBegun, secondWaiterWaiting, secondWaiterReturned, numSteps };

        /** Marks step reached, then holds the thread until the test lets it go on, if it is to. */
        void reach (Step step, bool hold)
        {
            std::unique_lock<std::mutex> lock (mutex);
            reached[step] = true;
            changed.notify_all();

            if (hold)
                changed.wait (lock, [&] { return released[step]; });
        }

        void release (Step step)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            released[step] = true;
            changed.notify_all();
        }

        void waitFor (Step step) { waitForAny ({ step }); }

        /** Waits until one of steps is reached; returns it. */
        Step waitForAny (std::initializer_list<Step> steps)
        {
            std::unique_lock<std::mutex> lock (mutex);
            Step first = numSteps;
            changed.wait (lock, [&]
            {
                for (const auto step : steps)
                    if (reached[step])
                        first = step;

                return first != numSteps;
            });
            return first;
        }

    private:
        std::mutex mutex;
        std::condition_variable changed;
        bool reached[numSteps] {}, released[numSteps] {};
    };

    Script* script = nullptr;

    /** Which of the test's threads runs where a pause is reached. */
    enum class Role { other, heldSet, secondWaiter };
    thread_local Role role = Role::other;
    thread_local int turnsRead = 0;

    struct ScriptedPauses
    {
        static void turnRead() noexcept
        {
            // Held only the first time: once a waiter has moved the turn on, it begins again.
            if (role == Role::heldSet && ++turnsRead == 1)
                script->reach (Script::setReadTheTurn, true);
        }

        static void begun() noexcept
        {
            if (role == Role::heldSet)
                script->reach (Script::setBegun, true);
        }

        static void waiting() noexcept
        {
            if (role == Role::secondWaiter)
                script->reach (Script::secondWaiterWaiting, false);
        }
    };

    using ScriptedSets = BasicSetsUnderWay<ScriptedPauses>;
}

TEST (SetsUnderWay, ASecondRestoreWaitsForASetThatCountedItselfOnlyAfterTheFirstRestoreLooked)
{
    Script steps;
    script = &steps;
    ScriptedSets sets;
    std::atomic<bool> setEnded { false };

    // The set reads the turn, and is held before it counts itself.
    std::thread set ([&]
    {
        role = Role::heldSet;
        {
            const ScriptedSets::Section section (sets);
        }
        setEnded = true;
    });

    steps.waitFor (Script::setReadTheTurn);

    // The first restore moves the turn on and looks: the set has not begun, and chooses its
    // snapshot after this restore's selection, so the restore rightly goes on.
    sets.waitForEarlierSets();

    // The set counts itself, and is held once it has begun: it is under way.
    steps.release (Script::setReadTheTurn);
    steps.waitFor (Script::setBegun);

    // The second restore must wait for it.
    std::thread secondWaiter ([&]
    {
        role = Role::secondWaiter;
        sets.waitForEarlierSets();
        steps.reach (Script::secondWaiterReturned, false);
    });

    const auto first = steps.waitForAny ({ Script::secondWaiterWaiting, Script::secondWaiterReturned });
    EXPECT_EQ (first, Script::secondWaiterWaiting) << "the second restore went on while the set was under way";
    EXPECT_FALSE (setEnded.load());

    steps.release (Script::setBegun);
    set.join();
    secondWaiter.join();
    EXPECT_TRUE (setEnded.load());
    script = nullptr;
}

TEST (SetsUnderWay, EverySetBegunBeforeAWaitHasEndedWhenItReturnsWhileThreadsKeepSetting)
{
    SetsUnderWay sets;
    std::atomic<int> begun { 0 }, ended { 0 };
    std::atomic<bool> stop { false };
    std::vector<std::thread> setters;

    for (int t = 0; t < 3; ++t)
    {
        setters.emplace_back ([&]
        {
            while (! stop)
            {
                const SetsUnderWay::Section section (sets);
                ++begun;
                std::this_thread::yield();
                ++ended;
            }
        });
    }

    std::atomic<int> early { 0 };
    std::vector<std::thread> waiters;

    for (int w = 0; w < 2; ++w)
    {
        waiters.emplace_back ([&]
        {
            for (int round = 0; round < 2000; ++round)
            {
                const auto begunBefore = begun.load();
                sets.waitForEarlierSets();

                if (ended.load() < begunBefore)
                    ++early;
            }
        });
    }

    for (auto& waiter : waiters)
        waiter.join();

    stop = true;

    for (auto& setter : setters)
        setter.join();

    EXPECT_EQ (early.load(), 0);
}
