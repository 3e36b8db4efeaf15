#pragma once

#include <cstdint>

/** One note (or rest) of a step. Made by a sequencer engine, edited by the effect rack,
    written out by the note output; audio thread only. A default-constructed event is a rest. */
struct NoteEvent
{
    int32_t id = -1;           /**< -1 when made; the main engine numbers the block's list */
    int32_t sampleOffset = -1; /**< start within the block; -1 for a rest */
    bool tie = false;          /**< slurred into the following step */
    int32_t lengthSamples = 0; /**< gate length in samples */
    float velocity = 0.0f;     /**< 0..1 */
    int32_t note = -1;         /**< 0..127; -1 = rest, or dropped by an effect */

    bool isRest() const noexcept { return note < 0; }
};
