#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sequencers/SeqStateParams.h"

/** One parameter change and where it must land: read (state, snapshot) returns the field it writes. */
template <typename Params>
struct SeqStateStoreCase
{
    const char* id;
    float value;
    int snapshot;
    std::function<float (const Params&, int)> read;
    float expected;
};

/** Each case on a fresh state: the id is owned, the field of the given snapshot holds the expected
    value, and the same field of a neighbouring snapshot is untouched. */
template <typename Params>
void expectStores (const std::vector<SeqStateStoreCase<Params>>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Params params;
        params.buildIds();

        const int neighbour = (c.snapshot + 1) % SeqStateStore::numSnapshots;
        const float neighbourBefore = c.read (params, neighbour);

        EXPECT_TRUE (params.setParameterIfOwned (c.id, c.value, c.snapshot));
        EXPECT_FLOAT_EQ (c.read (params, c.snapshot), c.expected);
        EXPECT_FLOAT_EQ (c.read (params, neighbour), neighbourBefore);
    }
}

template <typename Params>
void expectNotOwned (std::initializer_list<const char*> ids)
{
    Params params;
    params.buildIds();

    for (const auto* id : ids)
        EXPECT_FALSE (params.setParameterIfOwned (id, 1.0f, 0)) << id;
}

inline float asFloat (bool b) { return b ? 1.0f : 0.0f; }
