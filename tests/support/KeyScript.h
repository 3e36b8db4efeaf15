#pragma once

#include "harness/HostHarness.h"

/** Keys for the three key maps at their default bases, at 120 BPM and 48 kHz: the trigger key
    held over both bars, snapshot key 1 on beat 2, transpose key +7 on beat 5. */
inline void playKeyScript (HostHarness& host)
{
    constexpr juce::int64 beat = 24000;
    host.addInput (0, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100));
    host.addInput (2 * beat, juce::MidiMessage::noteOn (1, 37, (juce::uint8) 100));
    host.addInput (2 * beat + 100, juce::MidiMessage::noteOff (1, 37));
    host.addInput (5 * beat, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100));
    host.addInput (5 * beat + 100, juce::MidiMessage::noteOff (1, 67));
    host.addInput (8 * beat - 1000, juce::MidiMessage::noteOff (1, 48));
}
