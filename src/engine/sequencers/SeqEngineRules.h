#pragma once

#include <array>
#include <cmath>

#include "common/ParamStores.h"

/** Conversions the further sequencer engines apply to stored and modulated values. The states
    store any float they receive (NaN included), so every conversion to an int or an index goes
    through these. Audio thread; no allocation. */
namespace SeqEngineRules
{
    /** Truncation toward zero, limited to a range far beyond any step, note or length, so the
        sums built from it cannot overflow; NaN gives 0. */
    inline int toInt (double x) noexcept { return ParamStores::truncateToInt (x); }

    /** x limited to lo..hi; NaN gives lo. */
    inline double clampInto (double x, double lo, double hi) noexcept
    {
        if (! (x >= lo))
            return lo;

        return x > hi ? hi : x;
    }

    /** Truncated toward zero and limited to lo..hi; NaN gives lo. */
    inline int truncateInto (double x, int lo, int hi) noexcept
    {
        return (int) std::trunc (clampInto (x, (double) lo, (double) hi));
    }

    /** Rounds half away from zero: 1.5 gives 2, -1.5 gives -2, -0.2 gives 0. */
    inline double roundHalfAway (double x) noexcept { return std::trunc (x >= 0.0 ? x + 0.5 : x - 0.5); }

    /** A modulated whole-number value: rounded half away from zero, then limited to lo..hi. */
    inline double roundedInto (double x, double lo, double hi) noexcept { return clampInto (roundHalfAway (x), lo, hi); }

    /** A gate length in samples: samplesPerTick x stepTicks x gate, truncated; NaN gives 0. */
    inline int gateLength (double samplesPerTick, double stepTicks, double gate) noexcept
    {
        return toInt (samplesPerTick * stepTicks * gate);
    }

    /** (x mod n) in 0..n-1 for any x and n > 0. */
    inline int wrap (int x, int n) noexcept { return ((x % n) + n) % n; }

    /** A first-in-first-out list of step numbers that never holds more than its capacity and
        keeps its storage when emptied. */
    template <size_t Capacity>
    class StepQueue
    {
    public:
        bool isEmpty() const noexcept { return head >= tail; }
        int size() const noexcept { return tail - head; }
        int front() const noexcept { return entries[(size_t) head]; }
        void pop() noexcept { head += isEmpty() ? 0 : 1; }
        void clear() noexcept { head = tail = 0; }

        /** Empties the list, then holds first, first + 1, ... for count entries. */
        void fillAscending (int first, int count) noexcept { fill (first, count, 1); }

        /** Empties the list, then holds first, first - 1, ... for count entries (none when count <= 0). */
        void fillDescending (int first, int count) noexcept { fill (first, count, -1); }

    private:
        void fill (int first, int count, int increment) noexcept
        {
            clear();

            for (int i = 0; i < count && i < (int) Capacity; ++i)
                entries[(size_t) tail++] = first + i * increment;
        }

        std::array<int, Capacity> entries {};
        int head = 0, tail = 0;
    };
} // namespace SeqEngineRules
