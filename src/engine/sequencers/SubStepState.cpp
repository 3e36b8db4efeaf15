/*
 * Keeps the parts of a divided or repeated step in a four-entry ring: setUp fills it, advance or
 * takeRepetition tells when the next part sounds, and subStepLength or dropPart consumes it.
 * Neither advance nor takeRepetition removes a part that is on, so the caller has to consume it,
 * or the same part comes up again.
 */
#include "engine/sequencers/SubStepState.h"

#include <juce_core/juce_core.h>

#include "engine/sequencers/SeqEngineRules.h"

using namespace SeqEngineRules;

void SubStepState::clear() noexcept
{
    mode = Mode::none;
    countdown = 0;
    factor = 1.0;
    step = -1;
    head = size = 0;
}

void SubStepState::setUp (int stepToSplit, int count, bool repeat, int boundaryOffset,
                          double samplesPerTick, double stepTicks, int numSamples) noexcept
{
    count = juce::jlimit (1, maxEntries, count);
    mode = repeat ? Mode::repeat : Mode::divide;
    step = stepToSplit;
    factor = 1.0 / count;

    if (! repeat)
    {
        subLength = gateLength (samplesPerTick, stepTicks, factor);
        // With subLength 100, an offset of 20 and blocks of 64 this gives 57: the second part lies
        // 101 samples after the first, at 121, which is sample 57 of the next block.
        countdown = subLength + boundaryOffset - numSamples + 1;
    }

    head = 0;
    size = count;
    entries.fill ({});
}

int SubStepState::takeRepetition() noexcept
{
    // An empty ring counts as on, so ask isRepeating first: with no parts left this still returns
    // the clamped step, which is 0 for a step of -1.
    if (nextPartIsOn())
        return juce::jlimit (0, 15, step);

    dropPart();
    return -1;
}

void SubStepState::dropPart() noexcept
{
    if (size > 0)
    {
        head = (head + 1) % maxEntries;
        --size;
    }
}

int SubStepState::advance (int numSamples) noexcept
{
    if (! isDividing())
        return -1;

    const auto due = countdown;
    countdown = due - numSamples;

    if (countdown > 0)
        return -1;

    // countdown is zero or negative here, and adding it keeps the spacing exact: 57 - 64 = -7,
    // then 100 - 7 + 1 = 94.
    if (size < 2)
        mode = Mode::none;
    else
        countdown = subLength + countdown + 1;

    if (nextPartIsOn())
        return juce::jlimit (0, juce::jmax (0, numSamples - 1), due);

    dropPart();
    return -1;
}

int SubStepState::subStepLength (double samplesPerTick, double stepTicks, double gate, bool& tie) noexcept
{
    if (tie && size >= 2)
    {
        for (int i = 1; i < size && tie; ++i)
            tie = ! entry (i).on && (i == size - 1 || entry (i).connect);

        tie = tie && entry (0).connect;
    }

    int joined = 0;

    while (joined < size && entry (joined).connect)
        ++joined;

    const auto stepLength = samplesPerTick * stepTicks;
    // For a step length of 1000, a gate of 0.5 and one joined part this is 500 + 1000 = 1500. The
    // drop comes afterwards because entry (0) above has to mean the current part.
    const auto length = toInt (stepLength * (tie ? 1.25 : gate) + joined * stepLength);
    dropPart();
    return length;
}
