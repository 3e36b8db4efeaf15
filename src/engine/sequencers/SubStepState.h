#pragma once

#include <array>

/** The divided and repeated steps of the Step16 and M5816 engines.

    A divided step sounds its first part at the step boundary and each further part subLength + 1
    samples after the previous one, at most one part per block; a part that fell due inside an
    earlier block sounds at sample 0 of the block that finds it due, and the next boundary drops
    whatever is still pending. A repeated step sounds on consecutive fired steps instead.
    Fixed storage; audio thread only.
*/
class SubStepState
{
public:
    /** One part still to come: whether it sounds, and whether it is joined to the part after it. */
    struct Entry
    {
        bool on = true;
        bool connect = false;
    };

    static constexpr int maxEntries = 4;

    /** Idle: no division, no repetition, no step. */
    void clear() noexcept;

    /** count parts of step (all on, none joined), divided inside the step that starts at
        boundaryOffset of this block, or repeated on the next count fired steps. */
    void setUp (int step, int count, bool repeat, int boundaryOffset,
                double samplesPerTick, double stepTicks, int numSamples) noexcept;

    /** Part i (from the next one) for the M5816 engine's part switches and joins. */
    Entry& entry (int i) noexcept { return entries[(size_t) ((head + i) % maxEntries)]; }

    bool isDividing() const noexcept { return mode == Mode::divide && size > 0; }
    bool isRepeating() const noexcept { return mode == Mode::repeat && size > 0; }
    bool hasPendingParts() const noexcept { return mode != Mode::none && size > 0; }

    int getStep() const noexcept { return step; }
    double getFactor() const noexcept { return factor; }

    /** The repetition due now: the step (clamped into 0..15) when its part is on; otherwise the
        part is dropped and the result is -1. */
    int takeRepetition() noexcept;

    /** Drops the next part. */
    void dropPart() noexcept;

    /** Whether the next part sounds. */
    bool nextPartIsOn() noexcept { return size == 0 || entry (0).on; }

    /** A block without a boundary: counts the block off. When a divided part falls due and is
        on, returns its sample in this block; a due part that is off is dropped. -1 otherwise.
        The last part ends the division before it is made. */
    int advance (int numSamples) noexcept;

    /** The length of the next part (dropping it): its gate, or 1.25 steps for a tie that lasts to the
        end of the step, plus one whole part per following joined part. Clears tie unless every later
        part is off and all but the last are joined. */
    int subStepLength (double samplesPerTick, double stepTicks, double gate, bool& tie) noexcept;

private:
    enum class Mode
    {
        none,
        divide,
        repeat
    };

    Mode mode = Mode::none;
    int countdown = 0;   // samples from the start of the next block to the next part, plus one
    int subLength = 0;   // samples of one divided part
    int step = -1;
    double factor = 1.0; // 1 / count
    std::array<Entry, maxEntries> entries {};
    int head = 0, size = 0;
};
