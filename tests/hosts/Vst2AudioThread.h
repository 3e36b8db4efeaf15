#pragma once

#include "Vst2Host.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

/** A VST 2.4 host's audio thread, as hosts run one all the time: a block of 512 samples every
    interval, from its start to its end, counted. The host hears at the start of each block what
    the plug-in reported on a thread the host does not know (its message thread with the window
    closed). Automation may set parameters just before a block, and the blocks may be held back.
    Every wait is bounded, so that a test fails instead of hanging. */
class Vst2AudioThread
{
public:
    explicit Vst2AudioThread (Vst2Host& hostToRun, std::chrono::microseconds intervalToUse = std::chrono::milliseconds (10))
        : host (hostToRun), interval (intervalToUse), thread ([this] { run(); })
    {
    }

    ~Vst2AudioThread()
    {
        stopping = true;
        thread.join();
    }

    std::thread::id getId() const { return thread.get_id(); }
    int getBlocksDone() const noexcept { return blocksDone.load(); }

    /** Waits until a block that began after the call has ended; false when none had. */
    bool waitForAWholeBlock() const
    {
        const auto target = blocksDone.load() + 2;
        return waitUntil ([&] { return blocksDone.load() >= target; });
    }

    /** Has the thread set each (parameter index, normalised value) just before its next block,
        and returns once it has; false when it had not. */
    bool automate (const std::vector<std::pair<int, float>>& values)
    {
        int batch = 0;

        {
            const std::lock_guard<std::mutex> hold (lock);
            pending.insert (pending.end(), values.begin(), values.end());
            batch = ++batchesQueued;
        }

        return waitUntil ([&] { return batchesSet.load() >= batch; });
    }

    /** Runs no block from the end of the one under way, and returns then; false when the thread
        had not stopped. What waits for the host's next block waits until resume. */
    bool pause()
    {
        paused = true;
        return waitUntil ([this] { return halted.load(); });
    }

    void resume()
    {
        halted = false;
        paused = false;
    }

private:
    template <typename Condition>
    static bool waitUntil (Condition&& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (! done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        return done();
    }

    void run()
    {
        while (! stopping)
        {
            if (paused)
            {
                halted = true;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                continue;
            }

            std::vector<std::pair<int, float>> values;
            int batch = 0;

            {
                const std::lock_guard<std::mutex> hold (lock);
                values.swap (pending);
                batch = batchesQueued;
            }

            for (const auto& [index, value] : values)
                host.setParameter (index, value);

            batchesSet = batch;
            host.process (512);
            ++blocksDone;
            std::this_thread::sleep_for (interval);
        }
    }

    Vst2Host& host;
    const std::chrono::microseconds interval;
    std::mutex lock;
    std::vector<std::pair<int, float>> pending;
    int batchesQueued = 0;
    std::atomic<int> batchesSet { 0 }, blocksDone { 0 };
    std::atomic<bool> paused { false }, halted { false }, stopping { false };
    std::thread thread;
};
