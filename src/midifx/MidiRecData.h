#pragma once

#include "midifx/MidiFxDataModelBase.h"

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
    std::atomic<bool> armed { false };

    /** A finished take has been published. */
    std::atomic<bool> takeReady { false };

    /** 1 while a transport run has started, 0 while stopped and after a take is published. */
    juce::Value takeValue;
};
