#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

/** Runs a callback once, a while after start, on the message thread; a member of the component
    the callback works on, so that the pending call dies with it. (juce::Timer::callAfterDelay
    would outlive the component and be left pending at exit.) Starting again replaces a pending
    call. [message thread] */
class OneShotTimer final : private juce::Timer
{
public:
    OneShotTimer() = default;
    ~OneShotTimer() override { stopTimer(); }

    void start (int milliseconds, std::function<void()> callbackToRun)
    {
        callback = std::move (callbackToRun);
        startTimer (milliseconds);
    }

    bool isPending() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        stopTimer();
        // The callback may delete the component that owns this timer: it runs from a local copy
        // and nothing here is touched after it.
        const auto toRun = std::exchange (callback, nullptr);

        if (toRun != nullptr)
            toRun();
    }

    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (OneShotTimer)
};
