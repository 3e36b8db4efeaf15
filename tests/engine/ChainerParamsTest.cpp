/*
 * Pins down how ChainerParams takes parameter writes: which ids it accepts, how a double becomes a
 * stored int, and the order of its id list. The tests flatten the atomics into one vector, so a
 * single comparison shows both the expected change and any stray one. The fixture calls buildIds()
 * before each test body runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ParameterTable.h"
#include "engine/ChainerParams.h"

namespace
{
    /** on, size, stepInc, snapMidi, snapshotKeyBase, steps[0..15]. */
    std::vector<int> stateOf (const ChainerParams& chainer)
    {
        std::vector<int> s { chainer.on.load(), chainer.size.load(), chainer.stepInc.load(),
                             chainer.snapMidi.load(), chainer.snapshotKeyBase.load() };

        for (const auto& step : chainer.steps)
            s.push_back (step.load());

        return s;
    }

    struct ChainerFixture : public ::testing::Test
    {
        ChainerFixture() { chainer.buildIds(); }

        std::vector<int> state() const { return stateOf (chainer); }

        ChainerParams chainer;
    };

    TEST_F (ChainerFixture, InitialValuesBeforeTableDefaults)
    {
        // Index 4 holds the key base, 129; the sixteen steps follow from index 5, all 0.
        EXPECT_EQ (state(), (std::vector<int> { 0, 4, 2, 0, 129, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    }

    TEST_F (ChainerFixture, AnswersToExactlyItsTableIds)
    {
        const ParameterTable table;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            // Taken afresh on each pass, because accepted writes from earlier ids stay in the
            // chainer.
            const auto before = state();
            const auto taken = chainer.setParameterIfOwned (table.getId (i), table.getRange (i).end);
            // 337 to 356 inclusive is 20 ids, the same count IdOrder expects; reordering the table
            // breaks these bounds.
            EXPECT_EQ (taken, i >= 337 && i <= 356) << table.getId (i);

            if (! taken)
            {
                EXPECT_EQ (state(), before) << table.getId (i);
            }
        }
    }

    struct ChainerCase
    {
        const char* id;
        double value;
        // Step n sits at index 4 + n, so step5 is 9 and step16 is 20.
        int field; // index into state(): 0 on, 1 size, 2 stepInc, 3 snapMidi, 5.. steps
        int expected;
    };

    class ChainerStores : public ChainerFixture, public ::testing::WithParamInterface<ChainerCase> {};

    TEST_P (ChainerStores, StoresWithConversion)
    {
        const auto c = GetParam();
        ASSERT_TRUE (chainer.setParameterIfOwned (c.id, c.value));
        const auto s = state();
        EXPECT_EQ (s[(size_t) c.field], c.expected) << c.id << " = " << c.value;

        // Nothing else moved.
        auto untouched = stateOf (ChainerParams());
        // Patching a default-constructed state works because buildIds() leaves these values at
        // their defaults.
        untouched[(size_t) c.field] = c.expected;
        EXPECT_EQ (s, untouched);
    }

    // The switch turns on only above 0.5. Other values drop their fraction (7.9 gives 7), NaN
    // gives 0, and huge values stop at plus or minus 1'000'000'000.
    INSTANTIATE_TEST_SUITE_P (Figures, ChainerStores, ::testing::Values (
        ChainerCase { "snapshot_chainer_onoff", 0.5, 0, 0 },
        ChainerCase { "snapshot_chainer_onoff", 0.51, 0, 1 },
        ChainerCase { "snapshot_chainer_size", 3.0, 1, 3 },
        ChainerCase { "snapshot_chainer_stepinc", 4.9, 2, 4 },
        ChainerCase { "snapshot_snapmidi", 1.0, 3, 1 },
        ChainerCase { "snapshot_chainer_step1", 11.0, 5, 11 },
        ChainerCase { "snapshot_chainer_step5", 7.9, 9, 7 },
        ChainerCase { "snapshot_chainer_step5", std::nan (""), 9, 0 },
        ChainerCase { "snapshot_chainer_size", 1.0e30, 1, 1'000'000'000 },
        ChainerCase { "snapshot_chainer_stepinc", -1.0e30, 2, -1'000'000'000 },
        ChainerCase { "snapshot_chainer_step16", 15.0, 20, 15 }));

    TEST_F (ChainerFixture, IdOrder)
    {
        // Fatal on mismatch, so the fixed indices below stay in range.
        ASSERT_EQ (chainer.getIds().size(), 20);
        EXPECT_EQ (chainer.getIds()[0], "snapshot_chainer_onoff");
        EXPECT_EQ (chainer.getIds()[3], "snapshot_chainer_step1");
        EXPECT_EQ (chainer.getIds()[18], "snapshot_chainer_step16");
        EXPECT_EQ (chainer.getIds()[19], "snapshot_snapmidi");
    }
}
