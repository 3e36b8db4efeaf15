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
    keeps its own record of the parameter: the last value it set or was told, as any host does.

    The plug-in tells the host only its own changes: the host counts each report of the parameter
    that gives back the value of the round's set once that set has begun (none may come; a later
    change of the plug-in's own may of course carry a value the host set in an earlier round, as a
    snapshot that stores it). Where the host's set crosses the report (the plug-in read its own
    value before the set landed, and the host hears it after its set returned), the host's record
    ends with the report, as it would with any plug-in: the host heard it last.

    The other thread is let go from the answer to the report of the parameter told just before
    (one the round's change changes too: a parameter left as it was is not told). The answer
    waits until the set it let go has begun, which holds however late the answering thread looks,
    even once the set is made and the next round armed; then it returns, and the other thread
    sets, each after a pause that varies from round to round, so that over many rounds the set
    meets the report of its parameter at every point. Every wait is bounded, so that a test fails
    instead of hanging. */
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
        thread. The report of releasingIndex, a parameter told before it, lets the other thread
        go. The pauses are of up to longestPause spins. */
    HostReportRace (int parameterIndex, int releasingIndex, Set how, std::function<void (float)> setAsHost, int longestPause = 1000)
        : index (parameterIndex), releasing (releasingIndex), set (how), setParameter (std::move (setAsHost)),
          pauseRange ((std::uint32_t) longestPause + 1)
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
        setBegun = false;
        setMade = false;
        armed = true;
    }

    /** [the plug-in's reporting thread, or the host's own while it sets] The host's answer to a
        report of a parameter's value, in the parameter's own units. A call on the thread that is
        setting the parameter, within its set, is that set passing through a wrapper that tells
        the host nothing of it (a harness without one calls every listener): no report. */
    void answer (int reportedIndex, float value)
    {
        if (settingThread.load() == std::this_thread::get_id())
            return;

        if (reportedIndex == index)
            hear (value);

        if (set == Set::onAnotherThread && reportedIndex == releasing && armed.exchange (false))
        {
            // Counted, not a flag the next round clears: on a loaded machine this thread may look
            // only once the set has been made and the next round armed.
            const auto release = ++releases;
            go = true;
            waitUntil ([this, release] { return setsStarted.load() >= release; });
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

    /** How many reports of the parameter, up to now, gave back the value of the host's latest
        set from the moment it began. */
    int getReportsOfHostsValues() const
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        return reportsOfHostsValues;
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

            ++setsStarted;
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

    /** The host's own set: recorded once it has returned, as the host then knows what it set. A
        report of the value from the moment the set begins would give it back. */
    void setAndRecord()
    {
        const auto value = valueToSet.load();
        setBegun = true;
        settingThread = std::this_thread::get_id();
        setParameter (value);
        settingThread = std::thread::id();

        const std::lock_guard<std::mutex> hold (recordLock);
        recorded = value;
        setMade = true;
    }

    void hear (float value)
    {
        const std::lock_guard<std::mutex> hold (recordLock);
        recorded = value;

        if (setBegun && value == valueToSet.load())
            ++reportsOfHostsValues;
    }

    const int index, releasing;
    const Set set;
    const std::function<void (float)> setParameter;
    const std::uint32_t pauseRange;

    std::atomic<float> valueToSet { 0.0f };
    std::atomic<bool> armed { false }, go { false }, setBegun { false }, setMade { false }, stopping { false };
    std::atomic<int> releases { 0 }, setsStarted { 0 };
    std::atomic<std::thread::id> settingThread {};
    std::atomic<std::uint32_t> nextPause { 7 };
    std::atomic<int> spun { 0 };

    mutable std::mutex recordLock;
    float recorded = -1.0f;
    int reportsOfHostsValues = 0;

    std::thread otherThread;
};
