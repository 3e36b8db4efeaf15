#pragma once

#include "support/MessageLoop.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

/** Runs task on a thread of its own and returns its result, or nothing when it has not finished
    after timeout. A task that never returns (a reader blocked on a FIFO) is left behind on its
    thread, so that the test fails instead of hanging. Called on the message thread, it runs the
    message loop while it waits, for a task that needs the message thread (a processor's
    construction locks it). No timing is measured: give it a generous timeout. */
template <typename Task>
auto resultWithin (std::chrono::seconds timeout, Task task) -> std::optional<decltype (task())>
{
    using Result = decltype (task());
    auto job = std::make_shared<std::packaged_task<Result()>> (std::move (task));
    auto result = job->get_future();
    std::thread ([job] { (*job)(); }).detach();

    const auto finished = [&result] { return result.wait_for (std::chrono::seconds (0)) == std::future_status::ready; };
    const auto milliseconds = (int) std::chrono::duration_cast<std::chrono::milliseconds> (timeout).count();

    if (juce::MessageManager::existsAndIsCurrentThread() ? ! runMessageLoopUntil (finished, milliseconds)
                                                         : result.wait_for (timeout) != std::future_status::ready)
        return std::nullopt;

    return result.get();
}
