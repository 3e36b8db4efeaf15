/*
 * Runs a writer thread handing over curve tables against a polling taker, and checks that no taken
 * table mixes two hand-overs. Each table is filled with one level, so a mix shows as values that
 * differ from the first.
 */
#include "modulation/MpeEnvParams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int tableSize = MpeEnvParams::tableSize;
}

TEST (MpeEnvTable, TakenTablesAreNeverTorn)
{
    // A writer hands over uniform tables of rising level while the audio side takes them.
    MpeEnvParams env;
    std::atomic<bool> done { false };

    std::thread writer ([&]
                        {
                            std::vector<float> t ((size_t) tableSize);
                            for (int i = 0; i < 5000; ++i)
                            {
                                std::fill (t.begin(), t.end(), (float) i / 5000.0f);
                                env.handOverTable (t.data(), tableSize);
                            }
                            done = true;
                        });

    auto torn = 0;
    auto lastTaken = -1.0f;

    auto take = [&]
    {
        if (! env.takeCurveTable())
            return;

        const auto& t = env.takenCurveTable();
        lastTaken = t[0];
        torn += std::any_of (t.begin(), t.end(), [&] (float v) { return v != t[0]; }) ? 1 : 0;
    };

    while (! done)
        take();

    // Once the writer has joined, the final table (4999 / 5000) has been handed over. If the loop
    // already took it, this last take returns early and lastTaken keeps that level.
    writer.join();
    take();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (lastTaken, 4999.0f / 5000.0f); // the last table handed over is never lost
}
