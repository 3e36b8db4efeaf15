/*
 * Produces candidate steps one at a time for the six play directions. The forward and backward
 * queues hold offsets 0..15, not step numbers; takeCandidate adds the window's start, and
 * nextPlayStep then discards candidates outside the window. The random and shuffled directions
 * choose their own offsets but still use up a forward entry for each candidate, so a change of
 * direction carries on from the shared position.
 */
#include "engine/sequencers/PlayWindowOrder.h"

void PlayWindowOrder::restart() noexcept
{
    forwardList.clear();
    backwardList.clear();
}

int PlayWindowOrder::takeCandidate (const Window& w, const Limits& limits, juce::Random& rng, bool& fromBackward) noexcept
{
    const auto d = w.direction;
    const auto bothWays = d == pingPong || d == pingPongRepeatEnds;

    if (bothWays ? (forwardList.isEmpty() && backwardList.isEmpty()) : forwardList.isEmpty())
        refillPending = true;

    if (refillPending)
    {
        refillPending = false;
        forwardList.fillAscending (0, numSteps);
        backwardList.fillAscending (0, numSteps);
    }

    int candidate = noStep;

    if (d == forward || d == reverse)
    {
        if (forwardList.isEmpty())
            return noStep;

        const auto offset = forwardList.front();
        // Reverse walks down from the step before start: start 14 and count 4 give 13 down to 2,
        // which the window test rejects, then 1, 0, 15, 14.
        candidate = (w.start + (d == forward ? offset : numSteps - 1 - offset)) % numSteps;
        forwardList.pop();
        return candidate;
    }

    if (bothWays)
    {
        if (! forwardList.isEmpty())
        {
            candidate = (w.start + forwardList.front()) % numSteps;
            forwardList.pop();
        }
        else if (! backwardList.isEmpty())
        {
            // With start 0 and count 4 the way back yields 15 down to 4, all rejected, then 3, 2,
            // 1, 0. fromBackward lets nextPlayStep drop 3 and 0 in direction 2, so the round is 0,
            // 1, 2, 3, 2, 1.
            candidate = (w.start + numSteps - 1 - backwardList.front()) % numSteps;
            backwardList.pop();
            fromBackward = true;
        }

        return candidate;
    }

    candidate = d == randomOrder ? takeRandom (w, limits, rng) : takeShuffled (w, limits, rng);

    // A call that finds nothing leaves the forward list as it is.
    if (candidate >= 0)
        forwardList.pop();

    return candidate;
}

int PlayWindowOrder::takeRandom (const Window& w, const Limits& limits, juce::Random& rng) noexcept
{
    int candidate = noStep;

    for (int draw = 0; draw < limits.maxDraws; ++draw)
    {
        candidate = (w.start + rng.nextInt (w.count)) % numSteps;

        if (w.contains (candidate))
            return candidate;
    }

    return limits.exhaustedDrawsFindNothing ? noStep : candidate;
}

int PlayWindowOrder::takeShuffled (const Window& w, const Limits& limits, juce::Random& rng) noexcept
{
    // The first shuffled call of the engine's life only fills the list.
    if (shuffledSize == 0)
    {
        refillShuffledOrder (w.count, rng);
        return noStep;
    }

    int candidate = noStep;

    for (int draw = 0; draw < limits.maxDraws; ++draw)
    {
        candidate = (w.start + shuffledOrder[(size_t) --shuffledSize]) % numSteps;

        if (shuffledSize == 0)
            refillShuffledOrder (w.count, rng);

        // Entries can date from a larger window: a list made for count 8 may still hold offsets
        // 4..7 after count drops to 4, and those are used up without playing.
        if (w.contains (candidate))
            return candidate;
    }

    return limits.exhaustedDrawsFindNothing ? noStep : candidate;
}

void PlayWindowOrder::refillShuffledOrder (int count, juce::Random& rng) noexcept
{
    // At least one entry, so after the first fill shuffledSize is above 0 at the start of each
    // call, as the decrement in takeShuffled needs.
    shuffledSize = juce::jlimit (1, numSteps, count);

    for (int i = 0; i < shuffledSize; ++i)
        shuffledOrder[(size_t) i] = i;

    // Fisher-Yates over a generator seeded from the engine's own generator: no system entropy
    // is read on the audio thread, and a seeded engine repeats its orders.
    shuffler.seed ((std::mt19937::result_type) rng.nextInt());

    for (int i = shuffledSize - 1; i > 0; --i)
    {
        std::uniform_int_distribution<int> pick (0, i);
        std::swap (shuffledOrder[(size_t) i], shuffledOrder[(size_t) pick (shuffler)]);
    }
}
