#pragma once

/** A processor whose state restore says whether it took the state.

    juce::AudioProcessor::setStateInformation returns nothing, so a wrapper cannot tell a state the
    plug-in refused from one it loaded. The plug-in's patched VST3 and LV2 wrappers ask through this
    instead: a refused state is reported to an LV2 host as a failure, and the VST3 wrapper applies
    its own part of the state (the bypass) only when the plug-in took its part. The LV2 wrapper
    also refuses a state string too long to hold a state the plug-in takes before decoding it.
    Plain C++, so that a wrapper may include it without the processor's headers. */
struct KovaStateRestoreTarget
{
    virtual ~KovaStateRestoreTarget() = default;

    /** Restores the state in the sizeInBytes bytes at data, as setStateInformation does. True when
        the state was taken; false when it was refused, and then nothing of the current state has
        changed. Never throws. [message thread] */
    virtual bool restoreState (const void* data, int sizeInBytes) noexcept = 0;

    /** The size in bytes of the largest state restoreState can take: a wrapper may refuse a
        larger one before it decodes it. [any thread] */
    virtual int getMaxStateBytes() const noexcept = 0;
};
