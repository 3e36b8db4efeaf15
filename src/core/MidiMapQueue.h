#pragma once

#include <juce_core/juce_core.h>

#include <array>

#include "common/EventRecords.h"

/** First-in-first-out queue of key-map events from the audio thread (the only writer) to the
    message thread (the only reader). Neither side blocks; when the queue is full, new events
    are dropped rather than waited for. */
class MidiMapQueue
{
public:
    static constexpr int capacity = 1024;

    /** [audio thread] Returns false when the queue was full. */
    bool push (const MidiMapEvent& event) noexcept
    {
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = event;
        return true;
    }

    /** [message thread] Takes the oldest event; false when there is none. */
    bool pop (MidiMapEvent& event) noexcept
    {
        const auto scope = fifo.read (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        event = events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        return true;
    }

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<MidiMapEvent, capacity> events {};
};
