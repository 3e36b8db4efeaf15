#pragma once

#include "core/Kovastrata2_freeAudioProcessor.h"

#include <functional>

/** The plug-in's processor, calling back on each value a host parameter takes, on the thread that
    set it, once the processor has taken it: inside a restore or a snapshot push, the moment at
    which that value is in place and the ones after it not yet. */
class WatchedProcessor final : public Kovastrata2_freeAudioProcessor
{
public:
    /** Set before any other thread may set a value, and cleared after. */
    std::function<void (int index, float value)> onValueTaken;

protected:
    void parameterChangedAt (int index, float value) override
    {
        Kovastrata2_freeAudioProcessor::parameterChangedAt (index, value);

        if (onValueTaken != nullptr)
            onValueTaken (index, value);
    }
};
