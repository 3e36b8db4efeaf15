/*
 * Pins the Euclid state to its parameter ids and checks the two signals it exchanges with other
 * code. Values are stored per snapshot, track and group, but the rebuild flags exist once per
 * track, whichever snapshot was written. Finished patterns take a separate way: tryPublishPatterns
 * hands a list in, and takePublishedPatterns hands it to a reader one time.
 */
#include "engine/sequencers/EuclidParams.h"

#include "SeqStateTestSupport.h"

namespace
{
using Case = SeqStateStoreCase<EuclidParams>;
using G = EuclidGroup;

float groupValue (const EuclidParams& p, int snapshot, int track, G g)
{
    return p.snapshots[(size_t) snapshot].tracks[(size_t) track][g].value.load();
}

TEST (EuclidParams, IdListFollowsTheTrackLayout)
{
    EuclidParams params;
    params.buildIds();
    const auto& ids = params.getIds();

    ASSERT_EQ (ids.size(), EuclidParams::numIds);
    EXPECT_EQ (ids[0], "euclid_trk1_onoff");
    EXPECT_EQ (ids[3], "euclid_trk1_steps");
    // Unlike the step sequencers, a group keeps its value, two sources and two depths together,
    // five ids in a row. Steps starts at 3 and pshift at 3 + 7 * 5 = 38. A track spans 44 ids, so
    // the last one of track 4 is 3 * 44 + 43 = 175.
    EXPECT_EQ (ids[4], "euclid_trk1_steps_modsrc1");
    EXPECT_EQ (ids[7], "euclid_trk1_steps_moddep2");
    EXPECT_EQ (ids[38], "euclid_trk1_pshift");
    EXPECT_EQ (ids[43], "euclid_trk1_prob");
    EXPECT_EQ (ids[44], "euclid_trk2_onoff");
    EXPECT_EQ (ids[175], "euclid_trk4_prob");
}

TEST (EuclidParams, EveryTrackStartsFromItsDefaults)
{
    const EuclidParams params;
    // One row per track, holding steps, pulse, rot and pitch.
    const float expected[4][4] = { { 15, 3, 0, 60 }, { 7, 1, 2, 64 }, { 11, 2, 6, 67 }, { 7, 5, 0, 71 } };

    // The first and the last snapshot stand in for the range.
    for (int s : { 0, 11 })
    {
        EXPECT_EQ (params.snapshots[(size_t) s].index, s);

        for (int t = 0; t < 4; ++t)
        {
            const auto& track = params.snapshots[(size_t) s].tracks[(size_t) t];
            EXPECT_FLOAT_EQ (track[G::steps].value.load(), expected[t][0]);
            EXPECT_FLOAT_EQ (track[G::pulse].value.load(), expected[t][1]);
            EXPECT_FLOAT_EQ (track[G::rot].value.load(), expected[t][2]);
            EXPECT_FLOAT_EQ (track[G::pitch].value.load(), expected[t][3]);
            EXPECT_FLOAT_EQ (track[G::velo].value.load(), 0.63f);
            EXPECT_FLOAT_EQ (track[G::gate].value.load(), 0.5f);
            EXPECT_TRUE (track.on.load());
            EXPECT_FALSE (track.prelmode.load());
            // The flags start raised, so patterns get built before any parameter has changed.
            EXPECT_TRUE (params.rebuild[(size_t) t].load());
        }
    }

    EXPECT_DOUBLE_EQ ((double) params.defaultTree["euclid_trk3_pitch"], 67.0);
    EXPECT_DOUBLE_EQ ((double) params.defaultTree["euclid_trk2_onoff"], 1.0);
    // The prob id is in the id list but has no default in the tree.
    EXPECT_FALSE (params.defaultTree.hasProperty ("euclid_trk1_prob"));
}

TEST (EuclidParams, StoresIntoTheFieldAndSnapshotTheIdNames)
{
    // The two switches convert differently: onoff at 0.5 is off, while prelmode at 0.3 is already
    // on. A source of 7.5 loses its fraction and becomes 7.
    expectStores<EuclidParams> ({
        Case { "euclid_trk1_onoff", 0.5f, 0, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].tracks[0].on.load()); }, 0.0f },
        Case { "euclid_trk2_pmodrng", 3.0f, 1, [] (auto& p, int s) { return p.snapshots[(size_t) s].tracks[1].pmodrng.load(); }, 3.0f },
        Case { "euclid_trk3_prelmode", 0.3f, 2, [] (auto& p, int s) { return asFloat (p.snapshots[(size_t) s].tracks[2].prelmode.load()); }, 1.0f },
        Case { "euclid_trk4_pitch", 48.0f, 11, [] (auto& p, int s) { return groupValue (p, s, 3, G::pitch); }, 48.0f },
        Case { "euclid_trk2_rot_modsrc2", 7.5f, 5, [] (auto& p, int s) { return (float) p.snapshots[(size_t) s].tracks[1][G::rot].source[1].load(); }, 7.0f },
        Case { "euclid_trk4_pshift_moddep2", -0.6f, 8, [] (auto& p, int s) { return p.snapshots[(size_t) s].tracks[3][G::pshift].depth[1].load(); }, -0.6f },
        Case { "euclid_trk1_acc", 0.4f, 3, [] (auto& p, int s) { return groupValue (p, s, 0, G::acc); }, 0.4f },
    });
}

TEST (EuclidParams, StepsAndPulseChangesAskForARebuildOfTheirTrack)
{
    EuclidParams params;
    params.buildIds();

    // All flags are lowered first, since they start raised and would hide which write set them.
    for (auto& r : params.rebuild)
        r.store (false);

    // Rotation and pitch, including their modulation slots, leave the pattern as it is and must
    // not ask for a rebuild.
    params.setParameterIfOwned ("euclid_trk3_rot", 4.0f, 0);
    params.setParameterIfOwned ("euclid_trk3_pitch_modsrc1", 2.0f, 0);
    EXPECT_FALSE (params.rebuild[2].load());

    // Pulse and steps do ask, and so does a modulation depth of steps. The write to snapshot 9
    // raises the same flag a write to snapshot 0 would.
    params.setParameterIfOwned ("euclid_trk2_pulse", 4.0f, 9);
    params.setParameterIfOwned ("euclid_trk4_steps_moddep1", 0.5f, 0);
    EXPECT_FALSE (params.rebuild[0].load());
    EXPECT_TRUE (params.rebuild[1].load());
    EXPECT_FALSE (params.rebuild[2].load());
    EXPECT_TRUE (params.rebuild[3].load());
}

TEST (EuclidParams, ProbIdIsTakenAndChangesNothing)
{
    EuclidParams params;
    params.buildIds();

    // The id has to count as owned even though it has no field; the checks below look at
    // neighbouring fields of the same track for a stray write.
    EXPECT_TRUE (params.setParameterIfOwned ("euclid_trk2_prob", 0.1f, 0));
    EXPECT_TRUE (params.snapshots[0].tracks[1].on.load());
    EXPECT_FLOAT_EQ (params.snapshots[0].tracks[1].pmodrng.load(), 0.0f);
    EXPECT_FLOAT_EQ (groupValue (params, 0, 1, G::pshift), 0.0f);

    expectNotOwned<EuclidParams> ({ "euclid_trk5_onoff", "euclid_trk0_onoff", "euclid_trk1_steps_modsrc3",
                                    "euclid_trk1_steps_modactivestate", "euclid_trk1" });
}

TEST (EuclidParams, PublishedPatternsReachTheReaderOnce)
{
    EuclidParams params;
    EuclidParams::PatternList panel;

    // Nothing has been published yet, so the reader is told so.
    EXPECT_FALSE (params.takePublishedPatterns (panel));

    EuclidParams::PatternList fresh { { 1, 0, 0, 0 }, { 0, 0, 1 }, { 1 }, { 1, 1 } };
    // Publishing trades storage: the caller's list goes in and another list of four comes out,
    // ready to be filled for the next publication.
    ASSERT_TRUE (params.tryPublishPatterns (fresh));
    ASSERT_EQ (fresh.size(), 4u); // the state's own storage comes back
    // Room for 16 entries is already reserved, so filling in a pattern of up to 16 steps does not
    // allocate.
    EXPECT_GE (fresh[3].capacity(), 16u);

    ASSERT_TRUE (params.takePublishedPatterns (panel));
    ASSERT_EQ (panel.size(), 4u);
    EXPECT_EQ (panel[1], (std::vector<int> { 0, 0, 1 }));
    EXPECT_FALSE (params.patternsChanged.load());
    // The first take cleared the flag, so a second one without a new publication must fail.
    EXPECT_FALSE (params.takePublishedPatterns (panel));
}
} // namespace
