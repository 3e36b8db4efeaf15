#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // One step of JUCE's Linux message loop: dispatches one pending message or timer callback;
    // false when nothing was pending. MessageManager::runDispatchLoopUntil is built only with
    // modal loops, which this plug-in leaves off.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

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
