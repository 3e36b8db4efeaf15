#include <gtest/gtest.h>

#include "ParameterDeliverySupport.h"

#include <thread>

// Sets of one parameter on two threads at once, with host automation of it on a third: every
// set still reaches the listener, on its own thread (run again under ThreadSanitizer).
TEST (ParameterDeliveryConcurrency, SetsOfOneParameterOnTwoThreadsEachArrive)
{
    IdleProcessor processor;
    CountingHandler handler { processor };
    const auto clock = handler.getIndexOfId ("seq_clock");
    constexpr int setsPerThread = 2000;

    std::atomic<int> ownDeliveries[2] {};
    std::atomic<int> settingOnThread[2] { { 0 }, { 0 } };
    std::atomic<std::thread::id> threadIds[2];

    handler.onDelivery = [&] (int index, float)
    {
        if (index != clock)
            return;

        for (int t = 0; t < 2; ++t)
            if (threadIds[t].load() == std::this_thread::get_id() && settingOnThread[t].load() != 0)
                ++ownDeliveries[t];
    };

    std::atomic<bool> done { false };
    std::thread automation ([&]
    {
        auto* parameter = handler.getValueTreeState().getParameter ("seq_clock");

        for (int round = 0; ! done; ++round)
            parameter->setValueNotifyingHost ((float) (round % 10) / 9.0f);
    });

    auto setter = [&] (int t)
    {
        threadIds[t] = std::this_thread::get_id();
        int missed = 0;

        for (int i = 0; i < setsPerThread; ++i)
        {
            const auto before = ownDeliveries[t].load();
            settingOnThread[t] = 1;
            handler.setParameterByIndex (clock, (float) ((i + t) % 10));
            settingOnThread[t] = 0;

            if (ownDeliveries[t].load() == before)
                ++missed;
        }

        return missed;
    };

    int missed[2] {};
    std::thread first ([&] { missed[0] = setter (0); });
    std::thread second ([&] { missed[1] = setter (1); });
    first.join();
    second.join();
    done = true;
    automation.join();

    EXPECT_EQ (missed[0], 0);
    EXPECT_EQ (missed[1], 0);
}
