#include "gui/kit/OneShotTimer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// A delayed call held by its owner runs once, and never after its owner is gone, when a plain
// juce::Timer::callAfterDelay would still be pending.
TEST (OneShotTimer, RunsOnceAndAStartAgainReplacesThePendingCall)
{
    OneShotTimer timer;
    int first = 0, second = 0;
    timer.start (5, [&] { ++first; });
    timer.start (5, [&] { ++second; });

    EXPECT_TRUE (runMessageLoopUntil ([&] { return second > 0; }));
    EXPECT_FALSE (timer.isPending());
    ASSERT_TRUE (runMessageLoopPastTimersDueWithin (20)); // past when either call could come again
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
}

TEST (OneShotTimer, ACallWhoseOwnerIsGoneNeverRuns)
{
    int runs = 0;
    OneShotTimer canary;
    canary.start (30, [] {});

    {
        OneShotTimer timer;
        timer.start (1, [&] { ++runs; });
    }

    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! canary.isPending(); }));
    EXPECT_EQ (runs, 0);
}

TEST (OneShotTimer, TheCallMayDeleteItsOwner)
{
    auto owner = std::make_unique<OneShotTimer>();
    owner->start (1, [&] { owner.reset(); });

    EXPECT_TRUE (runMessageLoopUntil ([&] { return owner == nullptr; }));
}
