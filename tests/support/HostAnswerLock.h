#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

/** A lock of a host's own, which the host takes in its answers to the plug-in's reports of
    parameter values (VST 2.4 audioMasterAutomate, VST3 performEdit, a processor listener in
    process) and holds on a thread of its own while that thread saves the plug-in's state, as an
    autosave does.

    The test arms it and makes the plug-in report values. The first answer after that waits until
    the saving thread holds the lock and has begun its save, then takes the lock too. A plug-in
    that reports while it holds a lock its save waits for can never give both threads what they
    wait for: every wait here is bounded, and one that runs out is counted (later answers then no
    longer wait), so that the test fails instead of hanging. */
class HostAnswerLock
{
public:
    /** Far more than a save takes, even on a loaded machine. */
    static constexpr auto bound = std::chrono::seconds (10);

    void arm() noexcept { armed = true; }

    /** [the plug-in's reporting thread] The host's answer to one report. */
    void answer()
    {
        if (armed.exchange (false))
        {
            answering = true;

            if (! waitFor (saving))
            {
                ++timeouts;
                return;
            }
        }

        if (timeouts.load() > 0)
            return;

        if (! lockInTime())
        {
            ++timeouts;
            return;
        }

        mutex.unlock();
    }

    /** [a thread of the host's] Waits for the armed answer, then saves holding the lock. False
        when no answer came. */
    bool saveWhileAnswering (const std::function<void()>& save)
    {
        if (! waitFor (answering))
            return false;

        const std::lock_guard<std::mutex> hold (mutex);
        saving = true;
        save();
        return true;
    }

    /** Answers whose wait ran out: none when the plug-in never reports under such a lock. */
    int getTimeouts() const noexcept { return timeouts.load(); }

private:
    /** Waits at most bound for done() to hold. */
    template <typename Condition>
    static bool waitUntil (Condition&& done)
    {
        const auto end = std::chrono::steady_clock::now() + bound;

        while (! done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    static bool waitFor (const std::atomic<bool>& flag) { return waitUntil ([&flag] { return flag.load(); }); }

    /** Takes the lock within bound, by polling: ThreadSanitizer does not follow the C library's
        timed lock. */
    bool lockInTime() { return waitUntil ([this] { return mutex.try_lock(); }); }

    std::mutex mutex;
    std::atomic<bool> armed { false }, answering { false }, saving { false };
    std::atomic<int> timeouts { 0 };
};
