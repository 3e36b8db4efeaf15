#pragma once

#include <juce_core/juce_core.h>

#include <thread>

/** Holds a critical section from another thread for its own lifetime, so a try-lock on the test thread
    really meets a busy lock (the section is re-entrant for its own thread). */
class OtherThreadLock
{
public:
    explicit OtherThreadLock (const juce::CriticalSection& cs)
        : thread ([&cs, this]
                  {
                      const juce::ScopedLock sl (cs);
                      held.signal();
                      release.wait();
                  })
    {
        held.wait();
    }

    ~OtherThreadLock()
    {
        release.signal();
        thread.join();
    }

private:
    juce::WaitableEvent held, release;
    std::thread thread;
};
