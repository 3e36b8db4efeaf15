/*
 * Pins down how the M5816 state ties text ids to fields: the length and order of its id list,
 * where a value sent to an id lands, what a new state starts with and which ids it turns down. Ids
 * are built before they are listed or stored to; the shared helpers do that themselves. Storing
 * gets a fresh state per case, so no value carries over from one case to the next.
 */
#include "engine/sequencers/M5816Params.h"

#include "SeqStateTestSupport.h"

namespace
{
using Case = SeqStateStoreCase<M5816Params>;

TEST (M5816Params, IdListFollowsTheFamilyLayout)
{
    M5816Params params;
    params.buildIds();
    const auto& ids = params.getIds();

    ASSERT_EQ (ids.size(), M5816Params::numIds);
    // The checked positions sit at block edges, so a shifted or reordered list shows up. After the
    // scount ids come four subonoff ids per step from 240, then three subconnect ids per step from
    // 304: step 16, subconnect 3 is 304 + 15 * 3 + 2 = 351.
    EXPECT_EQ (ids[224], "m5816_scount1");
    EXPECT_EQ (ids[240], "m5816_step1_subonoff1");
    EXPECT_EQ (ids[243], "m5816_step1_subonoff4");
    EXPECT_EQ (ids[304], "m5816_step1_subconnect1");
    EXPECT_EQ (ids[351], "m5816_step16_subconnect3");
    EXPECT_EQ (ids[352], "m5816_sld1");
    EXPECT_EQ (ids[415], "m5816_prob16");
}

TEST (M5816Params, StoresIntoTheFieldAndSnapshotTheIdNames)
{
    // Ids count from 1 and fields from 0. A step count drops its fraction, so 1.9 reads back as 1
    // where rounding would give 2, while 0.6 sets a connect flag.
    expectStores<M5816Params> ({
        Case { "m5816_pitch2_modsrc2", 12.0f, 1, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].pitch[1].source[1].load(); }, 12.0f },
        Case { "m5816_gate3", 0.9f, 3, [] (auto& p, int s) { return p.snapshots[(size_t) s].gate[2].value.load(); }, 0.9f },
        Case { "m5816_scount5", 1.9f, 5, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].stepCount[4].load(); }, 1.0f },
        Case { "m5816_step3_subonoff4", 0.0f, 0, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].partOn[2][3].load()); }, 0.0f },
        Case { "m5816_step16_subconnect3", 1.0f, 11, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].partConnect[15][2].load()); }, 1.0f },
        Case { "m5816_step2_subconnect1", 0.6f, 6, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].partConnect[1][0].load()); }, 1.0f },
        Case { "m5816_sld1", 1.0f, 2, [] (auto& p, int s) { return p.snapshots[(size_t) s].slide[0].load(); }, 1.0f },
        Case { "m5816_skip2", 1.0f, 2, [] (auto& p, int s) { return p.snapshots[(size_t) s].skip[1].load(); }, 1.0f },
        Case { "m5816_on3", 0.0f, 9, [] (auto& p, int s) { return p.snapshots[(size_t) s].on[2].load(); }, 0.0f },
        Case { "m5816_prob16", 0.25f, 10, [] (auto& p, int s) { return p.snapshots[(size_t) s].probability[15].load(); }, 0.25f },
    });
}

TEST (M5816Params, Defaults)
{
    const M5816Params params;
    const auto& snap = params.snapshots[7];

    EXPECT_EQ (snap.index, 7);
    EXPECT_EQ (snap.stepCount[0].load(), 3);
    EXPECT_TRUE (snap.partOn[15][3].load());
    EXPECT_FALSE (snap.partConnect[0][0].load());
    EXPECT_FLOAT_EQ (snap.on[5].load(), 1.0f);
    EXPECT_FLOAT_EQ (snap.velocity[5].value.load(), 0.63f);
    EXPECT_DOUBLE_EQ ((double) params.defaultTree["m5816_scount1"], 3.0);
    // A subonoff id missing from the tree does not mean off: the flag checked above starts true in
    // its field.
    EXPECT_FALSE (params.defaultTree.hasProperty ("m5816_step1_subonoff1"));
}

TEST (M5816Params, RefusesIdsThatAreNotItsOwn)
{
    expectNotOwned<M5816Params> ({ "m5816_step1_subconnect4", "m5816_step1_subonoff5", "m5816_step17_subonoff1",
                                   "m5816_scount", "step16_pitch1" });
}
} // namespace
