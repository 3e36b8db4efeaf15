#pragma once

#include <array>

/** Window arithmetic shared by the step LFO's rows and its editor frame. [message thread] */
namespace steplfo
{
    constexpr int numSteps = 16;

    /** Whether step s lies in the window of size + 1 steps from start, wrapping after step 15. */
    inline bool inWindow (int s, int start, int size) noexcept
    {
        return (s - start + numSteps) % numSteps <= size;
    }

    /** Rotates the window's entries of a per-step array right by k: window entry j moves to
        (j + k) mod (size + 1); right by size is one step to the left. */
    template <typename T>
    void rotateWindow (std::array<T, numSteps>& perStep, int start, int size, int k)
    {
        const auto count = size + 1;
        std::array<T, numSteps> window {};

        for (int j = 0; j < count; ++j)
            window[(size_t) ((j + k) % count)] = perStep[(size_t) ((start + j) % numSteps)];

        for (int j = 0; j < count; ++j)
            perStep[(size_t) ((start + j) % numSteps)] = window[(size_t) j];
    }
}
