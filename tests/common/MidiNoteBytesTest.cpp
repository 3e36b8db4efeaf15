/*
 * Checks that a MidiBuffer reserved for a known byte count takes that many bytes of note-offs
 * without reallocating.
 */
#include <gtest/gtest.h>

#include "common/MidiNoteBytes.h"

namespace
{
    TEST (MidiNoteBytes, AReservedBufferTakesItsBytesOfEventsWithoutMovingItsStorage)
    {
        constexpr int numEvents = 1000;
        // Position 4, size 2 and message 3 make 9 bytes an event, 9000 in all.
        constexpr size_t bytes = numEvents * 9;   // JUCE keeps a position and a size beside each event's 3 bytes
        juce::MidiBuffer buffer;
        buffer.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);

        MidiNoteBytes::reserveExactly (buffer, bytes);
        // Reserving also drops the note added before.
        EXPECT_TRUE (buffer.isEmpty());

        const auto* storage = buffer.data.begin();

        for (int i = 0; i < numEvents; ++i)
            MidiNoteBytes::writeNoteOff (buffer, 1, 60, i);

        EXPECT_EQ ((size_t) buffer.data.size(), bytes);
        EXPECT_EQ (buffer.data.begin(), storage);
        EXPECT_EQ (buffer.getNumEvents(), numEvents);
    }
}
