#pragma once

#include "support/MessageLoop.h"

/** Runs the message loop past what the plug-in does later of its own for what happened before
    the call, as a host's loop would in a while, however loaded the machine: a tick of the
    processor's hand-over timer (every 10 ms), the timers that tick starts (a preset's modified
    mark, a rack order, the notes off, the end of a load's first moments, each at most 500 ms),
    the editor's timers (its panels poll, sample and reload within a few hundred ms), and each of
    those once more for what the others started. False only when the watchdog ended a hang. */
inline bool runMessageLoopPastPluginTimers()
{
    constexpr int handOverPeriodMs = 10, longestDelayMs = 500;

    for (const auto milliseconds : { handOverPeriodMs, longestDelayMs, handOverPeriodMs, longestDelayMs, handOverPeriodMs })
        if (! runMessageLoopPastTimersDueWithin (milliseconds))
            return false;

    return true;
}
