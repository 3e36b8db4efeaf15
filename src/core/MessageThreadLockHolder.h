#pragma once

#include <juce_events/juce_events.h>

#include <memory>

/** Holds the message manager's lock while the processor is being built and while it is being
    taken apart. A Linux VST3 or LV2 host builds and deletes the plug-in on its own thread while
    JUCE's message thread runs the plug-in's timers; without the lock a timer could fire on a
    half-built or half-destroyed processor. As the processor's first base class it is built before
    and destroyed after everything else. On the message thread itself the lock costs nothing. */
class MessageThreadLockHolder
{
public:
    MessageThreadLockHolder() { acquire(); }
    ~MessageThreadLockHolder() { release(); }

    void acquire()
    {
        // Without a message manager there is no message thread to keep out (and no lock to take).
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && lock == nullptr)
            lock = std::make_unique<juce::MessageManagerLock>();
    }

    void release() { lock.reset(); }

private:
    std::unique_ptr<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLockHolder)
};
