/*
 * Pins the Dark state to its parameter ids and checks the values it derives from them. Pitch and
 * button ids are stored per snapshot through setParameterIfOwned, and writing a step's mode also
 * updates that snapshot's jump count, jump positions and stop position. The tests read these back
 * from the atomics, next to the defaults and the refused ids.
 */
#include "engine/sequencers/DarkParams.h"

#include "SeqStateTestSupport.h"

namespace
{
using Case = SeqStateStoreCase<DarkParams>;

TEST (DarkParams, IdListFollowsTheFamilyLayout)
{
    DarkParams params;
    params.buildIds();
    const auto& ids = params.getIds();

    ASSERT_EQ (ids.size(), DarkParams::numIds);
    EXPECT_EQ (ids[16], "darkseq_pitch1_modsrc1");
    EXPECT_EQ (ids[47], "darkseq_pitch16_modsrc2");
    EXPECT_EQ (ids[48], "darkseq_pitch1_moddep1");
    // The pitch family fills the first 80 ids; the two button rows have no modulation slots and
    // follow with 16 ids each, so darkseq_buttonb16 is 80 + 16 + 15 = 111.
    EXPECT_EQ (ids[80], "darkseq_buttona1");
    EXPECT_EQ (ids[111], "darkseq_buttonb16");
}

TEST (DarkParams, StoresIntoTheFieldAndSnapshotTheIdNames)
{
    // The buttona row writes the state array and the buttonb row the mode array, both as integers.
    expectStores<DarkParams> ({
        Case { "darkseq_pitch4", 0.8f, 3, [] (auto& p, int s) { return p.snapshots[(size_t) s].pitch[3].value.load(); }, 0.8f },
        Case { "darkseq_pitch16_modsrc2", 9.0f, 11, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].pitch[15].source[1].load(); }, 9.0f },
        Case { "darkseq_pitch1_moddep1", -0.3f, 0, [] (auto& p, int s) { return p.snapshots[(size_t) s].pitch[0].depth[0].load(); }, -0.3f },
        Case { "darkseq_buttona9", 2.0f, 6, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].state[8].load(); }, 2.0f },
        Case { "darkseq_buttonb2", 1.0f, 2, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].mode[1].load(); }, 1.0f },
    });
}

struct JumpCase
{
    std::vector<std::pair<int, int>> modes;   // step 1..16, mode
    int numbjumps, firstjump, lastjumps, stoppos;
};

TEST (DarkParams, ModesDeriveJumpsAndStop)
{
    // Positions count from 0 and -1 means none. lastjumps needs at least two jumps: step 5 alone
    // gives first 4, last -1, while steps 3, 5 and 7 give first 2, last 6. With several stops the
    // table expects the highest, so steps 4 and 10 give 9.
    const std::vector<JumpCase> cases {
        { {}, 0, -1, -1, -1 },
        { { { 5, 1 } }, 1, 4, -1, -1 },
        { { { 3, 1 }, { 6, 1 } }, 2, 2, 5, -1 },
        { { { 3, 1 }, { 5, 1 }, { 7, 1 } }, 3, 2, 6, -1 },
        { { { 4, 2 }, { 10, 2 } }, 0, -1, -1, 9 },
        { { { 6, 1 }, { 6, 0 } }, 0, -1, -1, -1 },   // a Jump set back to Cont leaves no stale value
        { { { 2, 1 }, { 8, 1 }, { 8, 2 } }, 1, 1, -1, 7 },
    };

    for (const auto& c : cases)
    {
        DarkParams params;
        params.buildIds();

        // Written one by one in row order, so a later write can undo an earlier one: step 8 turns
        // from jump to stop, leaving one jump at 1 and a stop at 7.
        for (const auto& [step, mode] : c.modes)
            ASSERT_TRUE (params.setParameterIfOwned ("darkseq_buttonb" + juce::String (step), (float) mode, 4));

        const auto& snap = params.snapshots[4];
        EXPECT_EQ (snap.numbjumps.load(), c.numbjumps);
        EXPECT_EQ (snap.firstjump.load(), c.firstjump);
        EXPECT_EQ (snap.lastjumps.load(), c.lastjumps);
        EXPECT_EQ (snap.stoppos.load(), c.stoppos);
        // The derived values belong to one snapshot; the writes to snapshot 4 must not reach its
        // neighbour.
        EXPECT_EQ (params.snapshots[5].firstjump.load(), -1);
    }
}

TEST (DarkParams, DefaultsAndTrees)
{
    const DarkParams params;
    const auto& snap = params.snapshots[2];

    EXPECT_EQ (snap.index, 2);
    EXPECT_EQ (snap.numbjumps.load(), 0);
    EXPECT_EQ (snap.stoppos.load(), -1);
    EXPECT_EQ (snap.mode[0].load(), 0);
    EXPECT_EQ (params.snapshotTree.getType().toString(), "Dark_Snapshot");
    EXPECT_EQ ((int) params.defaultTree["lastjumps"], -1);
    // A property of the tree, though names of this kind are refused as parameter ids in the test
    // below.
    EXPECT_TRUE (params.defaultTree.hasProperty ("darkseq_pitch_modactivestate16"));
    EXPECT_TRUE (params.defaultTree.hasProperty ("darkseq_pitch3_moddep2"));
}

TEST (DarkParams, RefusesIdsThatAreNotItsOwn)
{
    // The lock buttons and the row settings belong to nobody here.
    expectNotOwned<DarkParams> ({ "darkseq_lock1", "darkseq_dir1", "darkseq_knobrng", "darkseq_pitch",
                                  "darkseq_pitch_modactivestate1", "darkseq_buttonc1" });
}
} // namespace
