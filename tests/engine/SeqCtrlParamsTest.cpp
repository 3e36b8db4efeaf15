/*
 * Feeds parameter ids, values and snapshot indices to SeqCtrlParams and checks where they land,
 * how they are converted, and what survives a reset, a copy, a save or a load. The store tests
 * flatten the record to a map of named numbers with dump, call a setter, then look up one key or
 * compare the maps before and after, so that a stray write shows as an unexpected key. The fixture
 * gives each test its own record, with ids bound, next to the parameter table that supplies ids,
 * ranges and defaults. The later tests read the record's atomics and value trees directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/ParameterTable.h"
#include "engine/SeqCtrlParams.h"

namespace
{
    using Dump = std::map<std::string, double>;

    // Snapshot 3 and "seq_velo" give "s3.seq_velo". Globals carry no prefix, so the two kinds of
    // key cannot collide. The number is the zero-based index, unlike the names of saved children,
    // where index 4 is "snap5".
    std::string snapKey (int s, const juce::String& field)
    {
        return ("s" + juce::String (s) + "." + field).toStdString();
    }

    /** Every field of the record by a name derived from the parameter ids, so that a mix-up of
        the handler's index order and the record's group order shows as a wrong name. */
    Dump dump (const SeqCtrlParams& p)
    {
        // Flags, integers and floats all widen to double without loss here, so two dumps can be
        // compared for exact equality. A NaN would differ even from itself and show as a change.
        Dump d;

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        {
            const auto& snap = p.snapshots[(size_t) s];

            for (int g = 0; g < SeqCtrlSnapshot::numGroups; ++g)
            {
                const auto& group = snap.groups[(size_t) g];
                const juce::String id (SeqCtrlSnapshot::getGroupId (g));
                d[snapKey (s, id)] = group.value.load();
                // The active flag has no id of its own in the handler's list; it gets a key here
                // so that a store which flips it does not go unnoticed.
                d[snapKey (s, id + ".active")] = group.modActive.load();

                // Ids number the two modulation slots 1 and 2, while the arrays and getRawDepth
                // count from 0.
                for (int k = 1; k <= 2; ++k)
                {
                    d[snapKey (s, id + "_modsrc" + juce::String (k))] = group.source[(size_t) k - 1].load();
                    d[snapKey (s, id + "_moddep" + juce::String (k))] = group.depth[(size_t) k - 1].load();
                    // The knob depth is kept beside the depth in use, because for some groups the
                    // two differ: a knob at 0.5 can be used as 0.4061.
                    d[snapKey (s, id + "_moddep" + juce::String (k) + ".raw")] = group.getRawDepth (k - 1);
                }
            }

            d[snapKey (s, "seqctrl_velo_globalstep")] = snap.veloGlobalStep.load();
            d[snapKey (s, "seqctrl_gate_globalstep")] = snap.gateGlobalStep.load();
        }

        // Not a parameter, but some globals raise it as a side effect, so it has to be part of the
        // comparison.
        d["dirty"] = p.dirty.load();
        d["seq_mode"] = p.seqMode.load();
        d["snapshot_snap"] = p.currentSnapshot.load();
        d["seq_clock"] = p.clockDivision.load();
        d["seq_clktype"] = p.clockType.load();
        d["seq_clkstrthostsync"] = p.startPosHostSync.load();
        d["seq_midich"] = p.midiChannel.load();
        return d;
    }

    // Walks the keys of the later dump and throws if the earlier one lacks any of them. Both must
    // come from dump, which writes the same keys each time.
    std::set<std::string> changedKeys (const Dump& before, const Dump& after)
    {
        std::set<std::string> keys;

        for (const auto& [k, v] : after)
            if (before.at (k) != v)
                keys.insert (k);

        return keys;
    }

    // Separates ids stored once per record from those stored per snapshot; EveryIdLandsInItsField
    // uses it to choose between a plain and a prefixed key.
    bool isGlobal (const juce::String& id)
    {
        return juce::StringArray { "seq_mode", "seq_clock", "seq_clktype", "snapshot_snap",
                                   "seq_clkstrthostsync", "seq_midich" }.contains (id);
    }

    // Indices 0 to 81 make 82 ids and index 336 adds one, which agrees with the 83 ids of the
    // handler's list. An id added to the handler needs its table index added here.
    bool ownsTableIndex (int index)
    {
        return (index >= 0 && index <= 81) || index == 336;
    }

    struct SeqCtrlFixture : public ::testing::Test
    {
        // The constructor has already bound the ids, so this is a second call; the list must still
        // hold 83 entries afterwards, not twice as many.
        SeqCtrlFixture() { params.buildIds(); }

        float stored (int snapshot, SeqCtrlGroup g) const { return params.snapshots[(size_t) snapshot][g].value.load(); }

        SeqCtrlParams params;
        ParameterTable table;
    };

    //==========================================================================
    TEST_F (SeqCtrlFixture, IdListInHandlerOrder)
    {
        ASSERT_EQ (params.getIds().size(), 83);
        // The marks sit at the edges of runs. A group takes five ids in a row: value, source 1,
        // source 2, depth 1, depth 2, so seq_dir fills 0 to 4 and the next group begins at 5.
        // Fifteen groups make 75 ids; two step flags at 65 and 66 and six globals, which break up
        // the runs, bring the total to 83.
        const std::vector<std::pair<int, const char*>> marks {
            { 0, "seq_dir" }, { 1, "seq_dir_modsrc1" }, { 2, "seq_dir_modsrc2" }, { 3, "seq_dir_moddep1" },
            { 4, "seq_dir_moddep2" }, { 5, "seq_clkmul" }, { 40, "darkseq_dir1" }, { 60, "darkseq_knobrng" },
            { 64, "darkseq_knobrng_moddep2" }, { 65, "seqctrl_velo_globalstep" }, { 66, "seqctrl_gate_globalstep" },
            { 67, "seq_reset" }, { 71, "seq_reset_moddep2" }, { 72, "seq_mode" }, { 73, "seq_clock" },
            { 74, "seq_clktype" }, { 75, "snapshot_snap" }, { 76, "seq_pshift" }, { 80, "seq_pshift_moddep2" },
            { 81, "seq_clkstrthostsync" }, { 82, "seq_midich" } };

        for (const auto& [index, id] : marks)
            EXPECT_EQ (params.getIds()[index], id) << index;
    }

    TEST_F (SeqCtrlFixture, AnswersToExactlyItsTableIds)
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto id = table.getId (i);
            const auto before = dump (params);
            // The start of the id's own range is a legal value, so the result depends on the id
            // alone. Stores from earlier rounds stay in the record, which is why the dump before
            // is taken anew each time.
            const auto taken = params.setParameterIfOwned (id, table.getRange (i).start, 0);
            EXPECT_EQ (taken, ownsTableIndex (i)) << id;

            if (! taken)
            {
                EXPECT_EQ (dump (params), before) << id << " was refused but stored";
            }
        }
    }

    /** Every owned id, with a value off its default, changes exactly its own field. */
    TEST_F (SeqCtrlFixture, EveryIdLandsInItsField)
    {
        // Not 0, so that a setter which dropped the index and wrote to the first snapshot would be
        // caught.
        constexpr int snapshot = 3;

        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            if (! ownsTableIndex (i))
                continue;

            const auto id = table.getId (i);
            const auto range = table.getRange (i);
            // A stepped range takes its end, or its start if the end is the default. A continuous
            // one takes the point 30% along: a range from -1 to 1 gives -1 + 0.3 x 2 = -0.4. The
            // value must differ from the default, or the store would leave no trace in the dump.
            const auto stepped = range.end != table.getDefault (i) ? range.end : range.start;
            const auto value = range.interval > 0.0f ? stepped : range.start + 0.3f * (range.end - range.start);
            SCOPED_TRACE (id);

            params.resetToDefaults(); // no source left from an earlier id, so no mod-active flag moves
            // A new record starts out dirty, and a flag that is already true could not show up as
            // changed.
            params.dirty.store (false);
            const auto before = dump (params);
            ASSERT_TRUE (params.setParameterIfOwned (id, value, snapshot));
            const auto changed = changedKeys (before, dump (params));

            std::set<std::string> expected;

            if (isGlobal (id))
            {
                expected.insert (id.toStdString());

                // Four of the six globals also mark the record dirty; the start position sync and
                // the MIDI channel do not.
                if (id != "seq_clkstrthostsync" && id != "seq_midich")
                    expected.insert ("dirty");
            }
            else
            {
                expected.insert (snapKey (snapshot, id));

                // One depth id writes two fields, the knob depth and the depth in use.
                if (id.contains ("_moddep"))
                    expected.insert (snapKey (snapshot, id + ".raw"));
            }

            // Comparing whole sets fails both when the intended field stayed put and when a
            // neighbour moved with it.
            EXPECT_EQ (changed, expected);
        }
    }

    //==========================================================================
    struct StoreCase
    {
        const char* id;
        double value;
        const char* field; // dump key; "s0." prefix for snapshot fields
        double expected;
    };

    // Each case runs as a test of its own on a new record, so the figures do not depend on their
    // order.
    class SeqCtrlStores : public SeqCtrlFixture, public ::testing::WithParamInterface<StoreCase> {};

    TEST_P (SeqCtrlStores, StoresWithConversion)
    {
        const auto c = GetParam();
        params.setParameter (c.id, c.value, 0);
        // The shaped depths are listed to four decimals, and the tolerance is half of the last
        // one. A misspelt field name throws in at().
        EXPECT_NEAR (dump (params).at (c.field), c.expected, 5.0e-5) << c.id << " = " << c.value;
    }

    // Whole-number fields drop the fraction (3.9 becomes 3), turn NaN into 0 and stop at plus or
    // minus 1e9. The MIDI channel gains one, 0 becoming 1, before that limit applies, so -1e30
    // ends at exactly -1e9. Flags turn on above 0.5, not at it. Depths of seq_dir, seq_clkmul and
    // seq_shuffle are shaped with the sign kept: 0.1 becomes 0.0140, -0.5 becomes -0.4061, and -1
    // stays. Depths of seq_velo and seq_pshift pass unchanged.
    INSTANTIATE_TEST_SUITE_P (Figures, SeqCtrlStores, ::testing::Values (
        StoreCase { "seq_midich", 0.0, "seq_midich", 1.0 },
        StoreCase { "seq_midich", 15.0, "seq_midich", 16.0 },
        StoreCase { "seq_clock", 3.9, "seq_clock", 3.0 },
        StoreCase { "seq_clock", std::nan (""), "seq_clock", 0.0 },
        StoreCase { "seq_clock", 1.0e30, "seq_clock", 1.0e9 },
        StoreCase { "seq_midich", -1.0e30, "seq_midich", -1.0e9 },
        StoreCase { "seq_dir_modsrc1", std::nan (""), "s0.seq_dir_modsrc1", 0.0 },
        StoreCase { "seq_dir_modsrc1", 1.0e30, "s0.seq_dir_modsrc1", 1.0e9 },
        StoreCase { "seq_clktype", 2.0, "seq_clktype", 2.0 },
        StoreCase { "snapshot_snap", 3.7, "snapshot_snap", 3.0 },
        StoreCase { "seq_clkstrthostsync", 0.5, "seq_clkstrthostsync", 0.0 },
        StoreCase { "seq_clkstrthostsync", 0.51, "seq_clkstrthostsync", 1.0 },
        StoreCase { "seqctrl_velo_globalstep", 0.5, "s0.seqctrl_velo_globalstep", 0.0 },
        StoreCase { "seqctrl_velo_globalstep", 0.51, "s0.seqctrl_velo_globalstep", 1.0 },
        StoreCase { "seqctrl_gate_globalstep", 1.0, "s0.seqctrl_gate_globalstep", 1.0 },
        StoreCase { "seq_dir_moddep1", 0.5, "s0.seq_dir_moddep1", 0.4061 },
        StoreCase { "seq_dir_moddep1", 0.5, "s0.seq_dir_moddep1.raw", 0.5 },
        StoreCase { "seq_dir_moddep1", -1.0, "s0.seq_dir_moddep1", -1.0 },
        StoreCase { "seq_clkmul_moddep2", -0.5, "s0.seq_clkmul_moddep2", -0.4061 },
        StoreCase { "seq_shuffle_moddep1", 0.1, "s0.seq_shuffle_moddep1", 0.0140 },
        StoreCase { "seq_strt_moddep2", 0.0, "s0.seq_strt_moddep2", 0.0 },
        StoreCase { "seq_velo_moddep1", 0.5, "s0.seq_velo_moddep1", 0.5 },
        StoreCase { "seq_pshift_moddep2", -0.3, "s0.seq_pshift_moddep2", -0.3 },
        StoreCase { "seq_reset_modsrc2", 2.7, "s0.seq_reset_modsrc2", 2.0 },
        StoreCase { "seq_size", 7.0, "s0.seq_size", 7.0 },
        StoreCase { "seq_pshift", -24.0, "s0.seq_pshift", -24.0 },
        StoreCase { "seq_velo", 0.123, "s0.seq_velo", 0.123 }));

    /** A snapshot index outside 0..11 is refused without a store; the globals ignore it. */
    TEST_F (SeqCtrlFixture, InvalidSnapshotStoresNothing)
    {
        // One id for each kind of snapshot field: value, depth, source and step flag.
        for (const auto* id : { "seq_velo", "seq_dir_moddep1", "seq_dir_modsrc2", "seqctrl_gate_globalstep" })
        {
            for (const auto snapshot : { -1, SeqCtrlParams::numSnapshots })
            {
                const auto before = dump (params);
                // The result is still true: it tells whether the id belongs to this record, not
                // whether anything was stored.
                EXPECT_TRUE (params.setParameterIfOwned (id, 1.0, snapshot));
                EXPECT_EQ (dump (params), before) << id << " in snapshot " << snapshot;
            }
        }

        params.setParameter ("seq_clock", 2.0, SeqCtrlParams::numSnapshots);
        EXPECT_EQ (params.clockDivision.load(), 2);
    }

    //==========================================================================
    TEST_F (SeqCtrlFixture, ConstructedWithDefaults)
    {
        // A separate record, because the fixture has called buildIds on its own and could hide a
        // constructor that did not.
        SeqCtrlParams fresh;

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
        {
            EXPECT_EQ (fresh.snapshots[(size_t) s].index, s);

            for (int g = 0; g < SeqCtrlSnapshot::numGroups; ++g)
                EXPECT_EQ (fresh.snapshots[(size_t) s].groups[(size_t) g].value.load(), SeqCtrlSnapshot::getDefaultValue (g));
        }

        EXPECT_TRUE (fresh.dirty.load());
        EXPECT_EQ (fresh.clockDivision.load(), 7);
        EXPECT_EQ (fresh.midiChannel.load(), 1);
        // The constructor binds the ids itself: its default tree is written through them.
        EXPECT_EQ (fresh.getIds().size(), SeqCtrlParams::numIds);
    }

    // The flag needs a source other than 0 and a depth other than 0 in the same slot, and it is
    // worked out again whichever of the two is set. Slot 2 is used while slot 1 stays at its
    // defaults, so a check of the first slot alone would fail.
    TEST_F (SeqCtrlFixture, ModActiveFollowsSourceAndDepth)
    {
        auto& acc = params.snapshots[0][SeqCtrlGroup::acc];
        params.setParameter ("seq_acc_modsrc2", 3.0, 0);
        params.setParameter ("seq_acc_moddep2", 0.0, 0);
        EXPECT_FALSE (acc.modActive.load());

        params.setParameter ("seq_acc_moddep2", 0.2, 0);
        EXPECT_TRUE (acc.modActive.load());

        // The depth is still 0.2 here; losing the source is enough to switch the flag off.
        params.setParameter ("seq_acc_modsrc2", 0.0, 0);
        EXPECT_FALSE (acc.modActive.load());
    }

    TEST_F (SeqCtrlFixture, SnapshotValueTouchesOnlyThatSnapshot)
    {
        params.setParameter ("seq_velo", 0.9, 4);

        for (int s = 0; s < SeqCtrlParams::numSnapshots; ++s)
            EXPECT_FLOAT_EQ (stored (s, SeqCtrlGroup::velo), s == 4 ? 0.9f : 0.5f) << s;
    }

    /** A snapshot switch writes the stored depths back through the setter; the knob depth must
        survive any number of such round trips, and the depth the engines use stays shaped once. */
    TEST_F (SeqCtrlFixture, RepeatedPushKeepsShapedDepth)
    {
        params.setParameter ("seq_shuffle_moddep1", 0.5, 2);
        auto& shuffle = params.snapshots[2][SeqCtrlGroup::shuffle];

        // Pushing the shaped depth instead would make 0.4061 the knob depth after one round and
        // shrink it further with each one after.
        for (int push = 0; push < 5; ++push)
            params.setParameter ("seq_shuffle_moddep1", shuffle.getRawDepth (0), 2);

        EXPECT_FLOAT_EQ (shuffle.getRawDepth (0), 0.5f);
        EXPECT_NEAR (shuffle.depth[0].load(), 0.4061, 5.0e-5);
    }

    TEST_F (SeqCtrlFixture, ResetKeepsIndicesAndGlobals)
    {
        params.setParameter ("seq_gate", 0.1, 5);
        // Source and depth together switch the active flag on, so the reset has something to
        // clear.
        params.setParameter ("seq_gate_modsrc1", 2.0, 5);
        params.setParameter ("seq_gate_moddep1", 0.4, 5);
        params.setParameter ("seqctrl_gate_globalstep", 1.0, 5);
        params.setParameter ("seq_clock", 2.0, 5);
        params.resetToDefaults();

        const auto& snap = params.snapshots[5];
        EXPECT_EQ (snap.index, 5);
        EXPECT_FLOAT_EQ (snap[SeqCtrlGroup::gate].value.load(), 0.5f);
        EXPECT_EQ (snap[SeqCtrlGroup::gate].source[0].load(), 0);
        EXPECT_EQ (snap[SeqCtrlGroup::gate].getRawDepth (0), 0.0f);
        EXPECT_FALSE (snap[SeqCtrlGroup::gate].modActive.load());
        EXPECT_FALSE (snap.gateGlobalStep.load());
        EXPECT_EQ (params.clockDivision.load(), 2);
    }

    TEST_F (SeqCtrlFixture, CopyAssignmentCopiesAllButIndexAndCopyConstructionOnlyIndex)
    {
        params.setParameter ("seq_dir_moddep2", 0.5, 1);
        params.setParameter ("seq_dir_modsrc2", 5.0, 1);
        params.setParameter ("seq_size", 3.0, 1);
        params.setParameter ("seqctrl_velo_globalstep", 1.0, 1);

        // The index names the place in the array, so assignment leaves it at 7 while values,
        // sources, both forms of depth and flags come across.
        params.snapshots[7] = params.snapshots[1];
        EXPECT_EQ (params.snapshots[7].index, 7);
        const auto& copied = params.snapshots[7][SeqCtrlGroup::dir];
        EXPECT_FLOAT_EQ (copied.getRawDepth (1), 0.5f);
        EXPECT_NEAR (copied.depth[1].load(), 0.4061, 5.0e-5);
        EXPECT_TRUE (copied.modActive.load());
        EXPECT_FLOAT_EQ (params.snapshots[7][SeqCtrlGroup::size].value.load(), 3.0f);
        EXPECT_TRUE (params.snapshots[7].veloGlobalStep.load());

        // Copy construction takes the index and leaves the rest at defaults: size is 15, not the 3
        // set above. Passing or returning a snapshot by value therefore loses its contents; use
        // assignment to carry them over.
        const SeqCtrlSnapshot constructed (params.snapshots[1]);
        EXPECT_EQ (constructed.index, 1);
        EXPECT_FLOAT_EQ (constructed[SeqCtrlGroup::size].value.load(), 15.0f);
        EXPECT_EQ (constructed[SeqCtrlGroup::dir].getRawDepth (1), 0.0f);
    }

    //==========================================================================
    TEST_F (SeqCtrlFixture, DefaultTreeHoldsTheWritersProperties)
    {
        EXPECT_EQ (params.defaultSnapshotTree.getType().toString(), "DefaultTree");
        // Each of the 15 groups has a value, an active state, two sources and two depths, which
        // makes 90; the two step flags bring it to 92.
        EXPECT_EQ (params.defaultSnapshotTree.getNumProperties(), 92);
        EXPECT_EQ (params.defaultSnapshotTree.getNumChildren(), 0);
        EXPECT_EQ ((double) params.defaultSnapshotTree["seq_size"], 15.0);
        // The tree in memory holds typed values. After a trip through XML the same properties come
        // back as text, so the loader has to cope with both.
        EXPECT_TRUE (params.defaultSnapshotTree["seq_pshift_modactivestate"].isBool());
        EXPECT_TRUE (params.defaultSnapshotTree["seq_velo_modsrc2"].isInt());
        EXPECT_TRUE (params.defaultSnapshotTree["seq_velo_moddep2"].isDouble());
    }

    TEST_F (SeqCtrlFixture, SaveWritesOnlyChangedSnapshots)
    {
        // A snapshot still equal to the defaults gets no child at all, which is why loading must
        // treat a missing child as a default snapshot.
        params.saveSnapshots();
        EXPECT_EQ (params.snapshotTree.getNumChildren(), 0);

        params.setParameter ("seq_velo_moddep2", 0.25, 4);
        params.saveSnapshots();
        ASSERT_EQ (params.snapshotTree.getNumChildren(), 1);
        EXPECT_EQ (params.snapshotTree.getChild (0).getType().toString(), "snap5");
        // One changed depth is enough to write the full set of properties, not just the one that
        // differs.
        EXPECT_EQ (params.snapshotTree.getChild (0).getNumProperties(), 92);
    }

    TEST_F (SeqCtrlFixture, SaveAndLoadKeepsKnobDepthAndShapesOnce)
    {
        params.setParameter ("seq_strt_moddep1", 0.5, 6);
        params.setParameter ("seq_strt_modsrc1", 4.0, 6);
        params.setParameter ("seq_size", 9.0, 6);
        params.saveSnapshots();
        // Going through XML turns the numbers into text, so the load below also exercises their
        // parsing.
        const auto xml = params.snapshotTree.createXml();

        // A second record has no values left from the first, so what it holds afterwards came from
        // the tree.
        SeqCtrlParams restored;
        restored.loadSnapshots (juce::ValueTree::fromXml (*xml));
        const auto& strt = restored.snapshots[6][SeqCtrlGroup::strt];
        // Had the shaped depth been saved, this would read 0.4061, and the depth in use would have
        // been shaped twice.
        EXPECT_FLOAT_EQ (strt.getRawDepth (0), 0.5f);
        EXPECT_NEAR (strt.depth[0].load(), 0.4061, 5.0e-5);
        EXPECT_EQ (strt.source[0].load(), 4);
        EXPECT_TRUE (strt.modActive.load());
        EXPECT_FLOAT_EQ (restored.snapshots[6][SeqCtrlGroup::size].value.load(), 9.0f);
    }

    TEST_F (SeqCtrlFixture, LoadResetsMissingChildrenAndAppliesFallbacks)
    {
        // Snapshot 0 is moved off its default because the tree below has no "snap1"; only a reset
        // can bring it back to 0.5.
        params.setParameter ("seq_velo", 0.9, 0);

        juce::ValueTree tree ("SeqCtrl_Snapshot");
        juce::ValueTree snap5 ("snap5");
        // Text values, as XML would deliver them. "0.6" reads as true, "2.7" as source 2, and text
        // that is no number as depth 0.
        snap5.setProperty ("seq_gate_modactivestate", "0.6", nullptr);
        snap5.setProperty ("seq_gate_modsrc1", "2.7", nullptr);
        snap5.setProperty ("seq_gate_moddep1", "not a number", nullptr);
        tree.appendChild (snap5, nullptr);
        // Names a thirteenth snapshot, one past the valid indices 0 to 11, so the load meets a
        // child that has no place in the record.
        tree.appendChild (juce::ValueTree ("snap13"), nullptr);
        params.loadSnapshots (tree);

        EXPECT_FLOAT_EQ (stored (0, SeqCtrlGroup::velo), 0.5f);
        const auto& s = params.snapshots[4];
        // The child exists but lacks these properties, so each takes its own fallback and not a
        // common zero: 15, 0 and 0.5.
        EXPECT_FLOAT_EQ (s[SeqCtrlGroup::size].value.load(), 15.0f);
        EXPECT_FLOAT_EQ (s[SeqCtrlGroup::clkMul].value.load(), 0.0f);
        EXPECT_FLOAT_EQ (s[SeqCtrlGroup::shuffle].value.load(), 0.5f);
        // True although the depth is 0: on loading, the flag comes from the saved property and is
        // not worked out from source and depth as the setters do.
        EXPECT_TRUE (s[SeqCtrlGroup::gate].modActive.load());
        EXPECT_EQ (s[SeqCtrlGroup::gate].source[0].load(), 2);
        EXPECT_EQ (s[SeqCtrlGroup::gate].depth[0].load(), 0.0f);
    }

    TEST_F (SeqCtrlFixture, InvalidTreeLeavesSnapshotsAlone)
    {
        params.setParameter ("seq_velo", 0.9, 0);
        // A default-constructed tree is invalid and changes nothing, whereas a valid tree without
        // children would reset the snapshots.
        params.loadSnapshots (juce::ValueTree());
        EXPECT_FLOAT_EQ (stored (0, SeqCtrlGroup::velo), 0.9f);
    }

}
