#pragma once

#include "core/Kovastrata2_freeAudioProcessor.h"

#include <functional>

/** The plug-in's processor, calling back on each value a host parameter is set to, on the thread
    that set it: before the processor takes it, and once it has (inside a restore, the moment at
    which that value is in place and the ones after it not yet); on a value set for later, between
    its mark for the host and its store into the parameter; and once a push has written a value
    back into its parameter. */
class WatchedProcessor final : public Kovastrata2_freeAudioProcessor
{
public:
    /** Each set before any other thread may set a value, and cleared after. */
    std::function<void (int index, float value)> onValueArriving, onValueTaken;
    std::function<void (int index)> onValueAboutToBeStored, onValuePushed;

protected:
    void parameterChangedAt (int index, float value, int snapshot) override
    {
        if (onValueArriving != nullptr)
            onValueArriving (index, value);

        Kovastrata2_freeAudioProcessor::parameterChangedAt (index, value, snapshot);

        if (onValueTaken != nullptr)
            onValueTaken (index, value);
    }

    void valueAboutToBeStored (int index) noexcept override
    {
        if (onValueAboutToBeStored != nullptr)
            onValueAboutToBeStored (index);
    }

    void valuePushed (int index) noexcept override
    {
        if (onValuePushed != nullptr)
            onValuePushed (index);
    }
};
