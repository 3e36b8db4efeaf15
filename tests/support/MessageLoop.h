#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <utility>

namespace juce
{
    // One step of JUCE's Linux message loop: dispatches one pending message or timer callback;
    // false when nothing was pending. MessageManager::runDispatchLoopUntil is built only with
    // modal loops, which this plug-in leaves off.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** The bound after which a wait gives up on a test that hangs: never reached by a test that
    passes, however loaded the machine. */
inline constexpr int messageLoopWatchdogMs = 30000;

/** Runs the test thread's message loop (timers, posted messages) until done() holds or about
    maxMilliseconds have passed; returns done(). The bound only stops a test that would hang: a
    condition that holds returns at once, however busy the machine. Call on the message thread. */
template <typename Condition>
bool runMessageLoopUntil (Condition&& done, int maxMilliseconds = 10000)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return done();
}

/** Dispatches every message and timer callback that is pending now. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
}

/** Runs the message loop until every message posted before this call has been dispatched: the
    queue is first in, first out, so a marker posted now comes out after them. False only when
    the watchdog ended a hang. */
inline bool runMessageLoopPastPostedMessages (int maxMilliseconds = messageLoopWatchdogMs)
{
    const auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return runMessageLoopUntil ([&reached] { return *reached; }, maxMilliseconds);
}

/** Runs the message loop until a timer started now with a period of milliseconds ticks, and
    calls atTick in that tick. JUCE's timer thread keeps its timers in the order they fall due and
    calls them in that order, so by then every timer now running with a period (or a time left)
    of up to milliseconds has ticked, and none due later has, however late a loaded machine runs
    the loop: what atTick reads or does lands between the two. False only when the watchdog ended
    a hang. */
inline bool runMessageLoopUntilTimerTick (int milliseconds, std::function<void()> atTick = {},
                                          int maxMilliseconds = messageLoopWatchdogMs)
{
    struct Probe final : public juce::Timer
    {
        explicit Probe (std::function<void()> f) : onTick (std::move (f)) {}

        void timerCallback() override
        {
            stopTimer();
            ticked = true;

            if (onTick != nullptr)
                onTick();
        }

        std::function<void()> onTick;
        bool ticked = false;
    };

    Probe probe (std::move (atTick));
    probe.startTimer (milliseconds);
    return runMessageLoopUntil ([&probe] { return probe.ticked; }, maxMilliseconds);
}

/** Runs the message loop until every timer now running with a period (or a time left) of up to
    milliseconds has ticked, and the messages those ticks posted have been dispatched: what a test
    that asserts that something did NOT happen waits for, the tick that would have done it. A
    timer that such a tick starts is not covered: wait again for it. Timers due later may tick
    too while the messages are dispatched; to read the state before them, use
    runMessageLoopUntilTimerTick. False only when the watchdog ended a hang. */
inline bool runMessageLoopPastTimersDueWithin (int milliseconds, int maxMilliseconds = messageLoopWatchdogMs)
{
    return runMessageLoopUntilTimerTick (milliseconds, {}, maxMilliseconds)
        && runMessageLoopPastPostedMessages (maxMilliseconds);
}
