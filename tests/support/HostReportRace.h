#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

/** A host's side of a race with the plug-in's report of a value: while the plug-in tells the host
    of the values it set for later (after a restore, a snapshot push or a preset load), the host
    sets the reported parameter itself, either on another thread of its own just as the plug-in
    reports it (automation on its audio thread) or from inside its answer to that report. The host
    keeps its own record of the parameter: the last value it set or was told.

    The other thread is let go from the answer to the report of the parameter just before. The
    answer returns, and the other thread sets, each after a pause that varies from round to round,
    so that over many rounds the set meets the report of its parameter at every point. Every wait
    is bounded, so that a test fails instead of hanging. */
class HostReportRace
{
public:
    enum class Set
    {
        onAnotherThread,
        inTheAnswer
    };

    static constexpr auto bound = std::chrono::seconds (10);

    /** setAsHost sets the parameter, value in its own units, as the host does from the calling
        thread. The pauses are of up to longestPause spins. */
    HostReportRace (int parameterIndex, Set how, std::function<void (float)> setAsHost, int longestPause = 1000)
        : index (parameterIndex), set (how), setParameter (std::move (setAsHost)), pauseRange ((std::uint32_t) longestPause + 1)
    {
        if (set == Set::onAnotherThread)
            otherThread = std::thread ([this] { runOtherThread(); });
    }

    ~HostReportRace()
    {
        stopping = true;

        if (otherThread.joinable())
            otherThread.join();
    }

    /** Arms one round: the host sets value while the plug-in's next report of the parameter is
        under way. */
    void arm (float value)
    {
        valueToSet = value;
        setMade = false;
        setStarting = false;
        armed = true;
    }

    /** [the plug-in's reporting thread, or the host's own while it sets] The host's answer to a
        report of a parameter's value, in the parameter's own units. */
    void answer (int reportedIndex, float value)
    {
        if (reportedIndex == index)
            record (value);

        if (set == Set::onAnotherThread && reportedIndex == index - 1 && armed.exchange (false))
        {
            go = true;
            waitUntil ([this] { return setStarting.load(); });
            pause();
            return;
        }

        if (set == Set::inTheAnswer && reportedIndex == index && armed.exchange (false))
            setAndRecord();
    }

    /** Waits until the round's set has been made and has returned; false when it never was. */
    bool waitForTheSet() const
    {
        return waitUntil ([this] { return setMade.load(); });
    }

    /** The host's record of the parameter. */
    float getRecord() const
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        return recorded;
    }

private:
    template <typename Condition>
    bool waitUntil (Condition&& done) const
    {
        const auto end = std::chrono::steady_clock::now() + bound;

        while (! done())
        {
            if (stopping || std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    void runOtherThread()
    {
        while (! stopping)
        {
            if (! go.exchange (false))
            {
                // Spinning while a round is armed, so that the set follows the release at once.
                if (! armed)
                    std::this_thread::yield();

                continue;
            }

            setStarting = true;
            pause();
            setAndRecord();
        }
    }

    /** A pause of its own length on each call: each thread draws from one sequence. */
    void pause()
    {
        auto spins = (int) (nextPause.fetch_add (2654435761u) % pauseRange);

        while (--spins >= 0)
            spun = spun + 1;
    }

    /** The host's own set: recorded once it has returned, as the host then knows what it set. */
    void setAndRecord()
    {
        const auto value = valueToSet.load();
        setParameter (value);
        record (value);
        setMade = true;
    }

    void record (float value)
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        recorded = value;
    }

    const int index;
    const Set set;
    const std::function<void (float)> setParameter;
    const std::uint32_t pauseRange;

    std::atomic<float> valueToSet { 0.0f };
    std::atomic<bool> armed { false }, go { false }, setStarting { false }, setMade { false }, stopping { false };
    std::atomic<std::uint32_t> nextPause { 7 };
    std::atomic<int> spun { 0 };

    mutable std::mutex recordLock;
    float recorded = -1.0f;

    std::thread otherThread;
};
