#pragma once

#include <juce_core/juce_core.h>

#include "common/ParamBindings.h"

#include <atomic>

/** The MIDI trigger: on flag, mode (0 toggle, 1 gate, 2 retrigger) and trigger key (129 = none).
    Written by the parameter dispatch (any thread) and the processor's constructor; read by the
    main engine and the MIDI input routing on the audio thread. */
struct MidiTriggerSettings
{
    static constexpr int noKey = 129;

    std::atomic<bool> on { false };
    std::atomic<int> mode { 0 };
    std::atomic<int> triggerNote { noKey };
    /** "miditrig_onoff" and "miditrig_mode", each bound to its field. */
    ParamBindings bindings;

    void buildIds();

    const juce::StringArray& getIds() const noexcept { return bindings.getIds(); }

    /** Stores the value when the id is one of ours; returns whether it was. */
    bool setParameterIfOwned (const juce::String& id, float value);

    /** Stores without the membership test. */
    void setParameter (const juce::String& id, float value);
};
