#pragma once

#include <random>

#include <juce_core/juce_core.h>

#include "engine/SeqCtrlParams.h"
#include "engine/sequencers/SeqEngineRules.h"

/** The play window (a start step and a length, wrapping round 16) and the six play directions of
    the Acid and M5816 engines: 0 forward, 1 reverse, 2 ping-pong playing each end once, 3 ping-pong
    playing each end twice, 4 random, 5 shuffled.

    Holds the forward and backward lists, the shuffled list and the refill flag. Every list has a
    fixed capacity and the shuffle's generator lives here, so nothing allocates on the audio thread;
    the shuffles are seeded from the engine's own juce::Random, so a seeded engine repeats itself.
*/
class PlayWindowOrder
{
public:
    static constexpr int numSteps = 16;
    static constexpr int noStep = -1;
    static constexpr int numDirections = 6;

    enum Direction
    {
        forward = 0,
        reverse = 1,
        pingPong = 2,
        pingPongRepeatEnds = 3,
        randomOrder = 4,
        shuffled = 5
    };

    /** Direction, start and size as modulated: direction 0..5 (anything else finds no step),
        start 0..15 (a stored start beyond wraps round 16) and count 1..16. */
    struct Window
    {
        int direction = 0, start = 0, count = 1;

        bool contains (int step) const noexcept { return SeqEngineRules::wrap (step - start, numSteps) < count; }
        int last() const noexcept { return (start + count - 1) % numSteps; }
    };

    /** How the two engines differ in their search. */
    struct Limits
    {
        /** Draws of direction 4 and entries of direction 5 before giving up. */
        int maxDraws = 256;
        /** true: running out of draws ends the search with no step; false: the last draw goes on
            to the window test. */
        bool exhaustedDrawsFindNothing = true;
    };

    /** "seq_dir", "seq_strt" and "seq_size" of the controls, each modulated when its flag is set
        (x5, x15, x15, rounded), limited to the ranges above. modulated(value, span) gives the value
        as stored or modulated. */
    template <typename Modulate>
    static Window modulateWindow (const SeqCtrlSnapshot& ctrl, Modulate&& modulated) noexcept
    {
        using namespace SeqEngineRules;
        Window w;
        w.direction = truncateInto (modulated (ctrl[SeqCtrlGroup::dir], 5.0, 0.0, 5.0), -1, numDirections);
        w.start = wrap (toInt (modulated (ctrl[SeqCtrlGroup::strt], 15.0, 0.0, 15.0)), numSteps);
        w.count = truncateInto (modulated (ctrl[SeqCtrlGroup::size], 15.0, 0.0, 15.0), 0, numSteps - 1) + 1;
        return w;
    }

    /** Empties the forward and backward lists (restart and reset); the shuffled list and the
        refill flag stay as they are. */
    void restart() noexcept;

    /** The next step of the window, or noStep. accept(step) is asked for every candidate that is in
        the window and may reject it (it is then consumed all the same and the search goes on). */
    template <typename Accept>
    int nextPlayStep (const Window& w, const Limits& limits, juce::Random& rng, Accept&& accept) noexcept
    {
        if (w.direction < 0 || w.direction >= numDirections)
            return noStep;

        for (int pass = 0; pass < maxPasses; ++pass)
        {
            bool fromBackward = false;
            const auto candidate = takeCandidate (w, limits, rng, fromBackward);

            if (candidate < 0)
                return noStep;

            if (! w.contains (candidate))
                continue;

            // Ping-pong that plays each end once: the way back leaves both ends out.
            if (w.direction == pingPong && fromBackward && (candidate == w.start || candidate == w.last()))
                continue;

            if (accept (candidate))
                return candidate;
        }

        return noStep;
    }

    /** The shuffled list as it stands (its entries are taken from the end). */
    int getShuffledSize() const noexcept { return shuffledSize; }
    int getShuffledEntry (int i) const noexcept { return shuffledOrder[(size_t) i]; }

private:
    /** A search that rejects this many candidates finds nothing: far more than any window needs
        (the one-step ping-pong window takes 32), so it only ends a search that rejects everything. */
    static constexpr int maxPasses = 1024;

    int takeCandidate (const Window& w, const Limits& limits, juce::Random& rng, bool& fromBackward) noexcept;
    int takeRandom (const Window& w, const Limits& limits, juce::Random& rng) noexcept;
    int takeShuffled (const Window& w, const Limits& limits, juce::Random& rng) noexcept;
    void refillShuffledOrder (int count, juce::Random& rng) noexcept;

    SeqEngineRules::StepQueue<(size_t) numSteps> forwardList, backwardList;
    std::array<int, numSteps> shuffledOrder {};
    int shuffledSize = 0;
    bool refillPending = false;
    std::mt19937 shuffler;
};
