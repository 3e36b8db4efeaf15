/*
 * Holds the Step16 state to its contract on ids: their fixed order, the field and snapshot each
 * stored value reaches, the defaults and the refusal of foreign or out-of-range ids. The store and
 * refusal checks go through the shared helpers, which build the ids on a fresh state first. The
 * defaults are read from a const state that never had its ids built.
 */
#include "engine/sequencers/Step16Params.h"

#include "SeqStateTestSupport.h"

namespace
{
using Case = SeqStateStoreCase<Step16Params>;

TEST (Step16Params, IdListFollowsTheFamilyLayout)
{
    Step16Params params;
    params.buildIds();
    const auto& ids = params.getIds();

    ASSERT_EQ (ids.size(), Step16Params::numIds);
    // Pitch takes 80 ids: 16 values plus two sources and two depths for each of 16 steps. Octave,
    // velocity and gate have one modulation slot, so 48 ids each, which puts the last gate depth
    // at 80 + 3 * 48 - 1 = 223.
    EXPECT_EQ (ids[79], "step16_pitch16_moddep2");
    EXPECT_EQ (ids[96], "step16_oct1_modsrc1");
    EXPECT_EQ (ids[112], "step16_oct1_moddep1");
    EXPECT_EQ (ids[223], "step16_gate16_moddep1");
    EXPECT_EQ (ids[224], "step16_stepact1");
    EXPECT_EQ (ids[240], "step16_stepactdivmul1");
    EXPECT_EQ (ids[271], "step16_prob16");
}

TEST (Step16Params, StoresIntoTheFieldAndSnapshotTheIdNames)
{
    // A step action keeps only the whole part, so 6.7 reads back as 6, not 7. The gate depth case
    // shows that a negative depth is stored as it is.
    expectStores<Step16Params> ({
        Case { "step16_pitch16_moddep2", 0.75f, 4, [] (auto& p, int s) { return p.snapshots[(size_t) s].pitch[15].depth[1].load(); }, 0.75f },
        Case { "step16_oct1_modsrc1", 2.0f, 0, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].octave[0].source[0].load(); }, 2.0f },
        Case { "step16_velo7", 0.2f, 6, [] (auto& p, int s) { return p.snapshots[(size_t) s].velocity[6].value.load(); }, 0.2f },
        Case { "step16_gate16_moddep1", -1.0f, 11, [] (auto& p, int s) { return p.snapshots[(size_t) s].gate[15].depth[0].load(); }, -1.0f },
        Case { "step16_stepact4", 6.7f, 2, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].stepAction[3].load(); }, 6.0f },
        Case { "step16_stepactdivmul2", 1.0f, 8, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].divideRepeat[1].load(); }, 1.0f },
        Case { "step16_prob16", 0.4f, 10, [] (auto& p, int s) { return p.snapshots[(size_t) s].probability[15].load(); }, 0.4f },
    });
}

TEST (Step16Params, DefaultsAndIndices)
{
    const Step16Params params;
    const auto& snap = params.snapshots[11];

    EXPECT_EQ (snap.index, 11);
    EXPECT_FLOAT_EQ (snap.velocity[0].value.load(), 0.63f);
    EXPECT_FLOAT_EQ (snap.gate[15].value.load(), 0.5f);
    EXPECT_FLOAT_EQ (snap.probability[4].load(), 1.0f);
    EXPECT_EQ (snap.stepAction[2].load(), 0);
    EXPECT_TRUE (params.defaultTree["step16_stepact1"].isInt());
    // Compared as a double, so the tree has to hold 0.63 itself; the float 0.63f widened to double
    // is too far off to pass.
    EXPECT_DOUBLE_EQ ((double) params.defaultTree["step16_velo3"], 0.63);
    EXPECT_TRUE (params.defaultTree.hasProperty ("step16_gate16_moddep1"));
    EXPECT_FALSE (params.defaultTree.hasProperty ("step16_gate16_moddep2"));
}

TEST (Step16Params, RefusesIdsThatAreNotItsOwn)
{
    // Octave, velocity and gate carry one slot only.
    expectNotOwned<Step16Params> ({ "step16_pitch", "step16_oct1_modsrc2", "step16_velo1_moddep2", "step16_prob17",
                                    "seq_pitch1", "m5816_pitch1" });
}
} // namespace
