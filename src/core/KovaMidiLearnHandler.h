#pragma once

#include <juce_events/juce_events.h>

/** MIDI-learn state: learnable control ids, controller assignments and the learning window.
    [message thread] */
class KovaMidiLearnHandler : public juce::Timer
{
public:
    KovaMidiLearnHandler() = default;
    ~KovaMidiLearnHandler() override = default;

    void timerCallback() override {}
};
