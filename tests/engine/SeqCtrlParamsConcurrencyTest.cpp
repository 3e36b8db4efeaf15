#include <gtest/gtest.h>

#include "engine/SeqCtrlParams.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    struct SeqCtrlFixture : public ::testing::Test
    {
        SeqCtrlFixture() { params.buildIds(); }

        SeqCtrlParams params;
    };

    //==========================================================================
    /** The dispatch writes while the audio thread reads: the reader only ever sees a value that
        was stored, and the other snapshots are never touched. */
    TEST_F (SeqCtrlFixture, ConcurrentSetterAndReader)
    {
        std::atomic<bool> done { false };
        std::atomic<int> badReads { 0 };

        std::thread reader ([&]
        {
            while (! done.load())
            {
                const auto d = params.snapshots[2][SeqCtrlGroup::dir].depth[0].load();
                const auto raw = params.snapshots[2][SeqCtrlGroup::dir].getRawDepth (0);

                if (! (d == 0.0f || std::abs (d - 0.4061f) < 1.0e-4f) || ! (raw == 0.0f || raw == 0.5f)
                    || params.snapshots[1][SeqCtrlGroup::dir].depth[0].load() != 0.0f)
                    ++badReads;
            }
        });

        for (int i = 0; i < 20000; ++i)
            params.setParameter ("seq_dir_moddep1", (i % 2) == 0 ? 0.5 : 0.0, 2);

        done.store (true);
        reader.join();
        EXPECT_EQ (badReads.load(), 0);
    }
}
