#pragma once

#include <chrono>
#include <thread>

/** Waits, on a thread that need drive nothing, until done() holds; false once a watchdog of ten
    seconds has ended a hang. A condition, never a time, decides. */
template <typename Condition>
bool waitUntil (Condition&& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (! done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return done();
}
