#pragma once

#include <functional>

#include "midifx/MidiFxDataModelBase.h"

/** The recorder's armed flag: an atomic bool whose raising first has the recorder make the
    storage a take needs, so that the storage is there before the audio thread can start a take.
    Raised on the message thread (the recorder panel); lowered by the recorder on the audio thread. */
class RecorderArmFlag
{
public:
    bool load() const noexcept { return flag.load(); }

    /** Raising calls onRaise first (message thread only); lowering never allocates. */
    bool exchange (bool armed)
    {
        if (armed && onRaise != nullptr)
            onRaise();

        return flag.exchange (armed);
    }

    void store (bool armed) { exchange (armed); }

    /** Set once by the recorder that serves this flag, at its construction (message thread). */
    std::function<void()> onRaise;

private:
    std::atomic<bool> flag { false };
};

/** The MIDI recorder's settings and GUI signals.
    recordLength: written by the parameter dispatch (host or message thread). armed: written by the recorder
    panel (message thread) and cleared by the recorder when it hands a take over. takeReady: set by that
    hand-over (audio thread, or the message thread when it was deferred), read by the panel. takeValue:
    set on the message thread by MidiRecorder::publishToValues (the processor's hand-over timer).
*/
class MidiRecData : public MidiFxDataModelBase
{
public:
    MidiRecData() = default;

    /** Binds "record_leng" (the value truncated to whole bars); the recorder has no state tree. */
    void initialise() override;

    /** Bars to record, 0..128; 0 means 128 bars. */
    std::atomic<int> recordLength { 0 };

    /** A take starts only when armed; cleared when a take is finished. */
    RecorderArmFlag armed;

    /** A finished take has been published. */
    std::atomic<bool> takeReady { false };

    /** 1 while a transport run has started, 0 while stopped and after a take is published. */
    juce::Value takeValue;
};
