/*
 * Pins the Acid state to its parameter ids: their order, the field and snapshot they write, the
 * values held before any write and the ids it must turn down. An id goes through
 * setParameterIfOwned with a snapshot number, lands in an atomic field of that snapshot and is
 * read back there. Step and slot numbers count from 1 in the ids and from 0 in the arrays.
 */
#include "engine/sequencers/AcidParams.h"

#include "SeqStateTestSupport.h"

namespace
{
using Case = SeqStateStoreCase<AcidParams>;

TEST (AcidParams, IdListFollowsTheFamilyLayout)
{
    AcidParams params;
    params.buildIds();
    const auto& ids = params.getIds();

    ASSERT_EQ (ids.size(), AcidParams::numIds);
    EXPECT_EQ (ids[0], "seq_pitch1");
    // A modulated family takes 80 ids: 16 values, 32 sources, 32 depths, with the two slots of a
    // step side by side. That puts seq_oct1 at 80, seq_on1 at 4 * 80 = 320 and seq_prob16 at 5 *
    // 80 + 15 = 415.
    EXPECT_EQ (ids[16], "seq_pitch1_modsrc1");
    EXPECT_EQ (ids[17], "seq_pitch1_modsrc2");
    EXPECT_EQ (ids[48], "seq_pitch1_moddep1");
    EXPECT_EQ (ids[80], "seq_oct1");
    EXPECT_EQ (ids[320], "seq_on1");
    EXPECT_EQ (ids[336], "seq_on1_modsrc1");
    EXPECT_EQ (ids[415], "seq_prob16");
}

TEST (AcidParams, StoresIntoTheFieldAndSnapshotTheIdNames)
{
    // A source is a whole number, so 3.9 is kept as 3, and an on value of exactly 0.5 still means
    // off. The slots named after seq_on modulate the probability field, not the on flag.
    expectStores<AcidParams> ({
        Case { "seq_pitch3", 7.0f, 2, [] (auto& p, int s) { return p.snapshots[(size_t) s].pitch[2].value.load(); }, 7.0f },
        Case { "seq_oct16_moddep2", -0.5f, 11, [] (auto& p, int s) { return p.snapshots[(size_t) s].octave[15].depth[1].load(); }, -0.5f },
        Case { "seq_acc1_modsrc2", 3.9f, 0, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].accent[0].source[1].load(); }, 3.0f },
        Case { "seq_sld8", 1.0f, 5, [] (auto& p, int s) { return p.snapshots[(size_t) s].slide[7].value.load(); }, 1.0f },
        Case { "seq_on5", 0.5f, 3, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].on[4].load()); }, 0.0f },
        Case { "seq_on5_modsrc1", 4.0f, 3, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].probability[4].source[0].load(); }, 4.0f },
        Case { "seq_on16_moddep2", 0.25f, 7, [] (auto& p, int s) { return p.snapshots[(size_t) s].probability[15].depth[1].load(); }, 0.25f },
        Case { "seq_prob9", 0.3f, 9, [] (auto& p, int s) { return p.snapshots[(size_t) s].probability[8].value.load(); }, 0.3f },
    });
}

TEST (AcidParams, DefaultsAndIndices)
{
    const AcidParams params;

    for (int s = 0; s < AcidParams::numSnapshots; ++s)
    {
        const auto& snap = params.snapshots[(size_t) s];
        EXPECT_EQ (snap.index, s);
        EXPECT_TRUE (snap.on[15].load());
        EXPECT_FLOAT_EQ (snap.probability[0].value.load(), 1.0f);
        EXPECT_FLOAT_EQ (snap.pitch[3].value.load(), 0.0f);
    }

    EXPECT_TRUE (params.snapshotTree.isValid());
    EXPECT_EQ (params.snapshotTree.getNumProperties(), 0);
    EXPECT_TRUE ((bool) params.defaultTree["seq_on16"]);
    EXPECT_DOUBLE_EQ ((double) params.defaultTree["seq_prob1"], 1.0);
    EXPECT_TRUE (params.defaultTree.hasProperty ("seq_on_modactivestate3"));
    EXPECT_TRUE (params.defaultTree.hasProperty ("seq_sld16_moddep2"));
}

TEST (AcidParams, ModActiveFollowsSourceAndDepthOfTheFamily)
{
    AcidParams params;
    params.buildIds();
    const auto& probability = params.snapshots[1].probability[2];

    // A source with depth 0 is no modulation, so the flag stays clear. A non-zero depth, here a
    // negative one, sets it, and returning to 0 has to clear it.
    params.setParameterIfOwned ("seq_on3_modsrc2", 5.0f, 1);
    EXPECT_FALSE (probability.modActive.load());
    params.setParameterIfOwned ("seq_on3_moddep2", -0.2f, 1);
    EXPECT_TRUE (probability.modActive.load());
    params.setParameterIfOwned ("seq_on3_moddep2", 0.0f, 1);
    EXPECT_FALSE (probability.modActive.load());
}

TEST (AcidParams, RefusesIdsThatAreNotItsOwn)
{
    // Steps outside 1 to 16, a third slot and bare family names are refused. So is
    // seq_prob1_modsrc1, because those slots go by the seq_on name.
    expectNotOwned<AcidParams> ({ "seq_pitch", "seq_acc", "seq_on", "seq_pitch17", "seq_pitch0", "seq_pitch1_modsrc3",
                                  "seq_prob1_modsrc1", "hexa_pitch1", "" });
}
} // namespace
