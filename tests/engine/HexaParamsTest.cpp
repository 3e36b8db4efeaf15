/*
 * Checks how HexaParams takes parameter changes by id, converts them, derives its modulation
 * flags, and resets, copies, saves and loads its snapshots. Most tests flatten the whole object
 * into a map from field name to number with dump, act on it through the public setters, and
 * compare maps, so a stray write to a field in the map shows up as well as a missing one. The
 * remaining tests read single atomics of a snapshot directly. The fixture builds the id list first
 * and supplies a ParameterTable, whose indices 82 to 182 are expected to be the ids HexaParams
 * answers to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/ParameterTable.h"
#include "engine/HexaParams.h"

namespace
{
    using Dump = std::map<std::string, double>;

    // Snapshot 9 and field "hexa_pitch1" give "s9.hexa_pitch1". The prefix is the zero-based
    // snapshot index, whereas saved trees name the same snapshot with a one-based number.
    std::string snapKey (int s, const juce::String& field)
    {
        return ("s" + juce::String (s) + "." + field).toStdString();
    }

    // Handles weight groups of different lengths: the entry count comes from the type of value,
    // and the source and active arrays must have that same length. Entries are zero-based in the
    // arrays and one-based in the keys, so value[1] of "hexa_stepact" becomes "hexa_stepact2". The
    // shaped depth and the raw knob depth get separate keys, because one can be wrong while the
    // other is right.
    template <typename Array>
    void dumpWeights (Dump& d, int s, const char* base, const Array& value, const Array& depth, const Array& raw,
                      const HexaSnapshot::Atomics<int, std::tuple_size_v<Array>>& source,
                      const HexaSnapshot::Atomics<bool, std::tuple_size_v<Array>>& active)
    {
        for (size_t e = 0; e < value.size(); ++e)
        {
            const auto id = juce::String (base) + juce::String ((int) e + 1);
            d[snapKey (s, id)] = value[e].load();
            d[snapKey (s, id + "_modsrc1")] = source[e].load();
            d[snapKey (s, id + "_moddep1")] = depth[e].load();
            d[snapKey (s, id + "_moddep1.raw")] = raw[e].load();
            d[snapKey (s, id + ".active")] = active[e].load();
        }
    }

    // P is deduced from the value and must match the element type of both depth arrays, so the
    // same code serves probabilities of different precision. The value and the flag arrive already
    // loaded, while the two modulation slots are loaded here.
    template <typename P>
    void dumpProb (Dump& d, int s, const juce::String& id, const P& value, const HexaSnapshot::Atomics<P, 2>& depth,
                   const HexaSnapshot::Atomics<P, 2>& raw, const HexaSnapshot::Atomics<int, 2>& source, bool active)
    {
        d[snapKey (s, id)] = value;
        d[snapKey (s, id + ".active")] = active;

        for (size_t m = 0; m < 2; ++m)
        {
            const auto slot = juce::String ((int) m + 1);
            d[snapKey (s, id + "_modsrc" + slot)] = source[m].load();
            d[snapKey (s, id + "_moddep" + slot)] = depth[m].load();
            d[snapKey (s, id + "_moddep" + slot + ".raw")] = raw[m].load();
        }
    }

    /** Every field of the record under a name derived from the parameter ids. */
    Dump dump (const HexaParams& p)
    {
        // Ints, bools and floats all widen to double without loss, so two dumps can be compared
        // with exact equality.
        Dump d;

        for (int s = 0; s < HexaParams::numSnapshots; ++s)
        {
            const auto& h = p.snapshots[(size_t) s];

            for (size_t c = 0; c < 7; ++c)
            {
                const auto id = "hexa_pitch" + juce::String ((int) c + 1);
                d[snapKey (s, id)] = h.pitch[c].load();
                d[snapKey (s, id + ".active")] = h.pitchModActive[c].load();

                for (size_t m = 0; m < 2; ++m)
                {
                    const auto slot = juce::String ((int) m + 1);
                    d[snapKey (s, id + "_modsrc" + slot)] = h.pitchSource[c][m].load();
                    d[snapKey (s, id + "_moddep" + slot)] = h.pitchDepth[c][m].load();
                    d[snapKey (s, id + "_moddep" + slot + ".raw")] = h.pitchRawDepth[c][m].load();
                }
            }

            dumpWeights (d, s, "hexa_stepact", h.stepAct, h.stepActDepth, h.stepActRawDepth, h.stepActSource, h.stepActModActive);
            dumpWeights (d, s, "hexa_centerstepact", h.centerStepAct, h.centerStepActDepth, h.centerStepActRawDepth,
                         h.centerStepActSource, h.centerStepActModActive);
            dumpWeights (d, s, "hexa_stepoct", h.stepOct, h.stepOctDepth, h.stepOctRawDepth, h.stepOctSource, h.stepOctModActive);
            dumpProb (d, s, "hexa_trigprob", h.trigProb.load(), h.trigProbDepth, h.trigProbRawDepth, h.trigProbSource, h.trigProbModActive.load());
            dumpProb (d, s, "hexa_slurprob", h.slurProb.load(), h.slurProbDepth, h.slurProbRawDepth, h.slurProbSource, h.slurProbModActive.load());
            dumpProb (d, s, "hexa_accprob", h.accProb.load(), h.accProbDepth, h.accProbRawDepth, h.accProbSource, h.accProbModActive.load());
            // The group flags are stored fields of their own, so they are recorded as well as the
            // entry flags they summarise.
            d[snapKey (s, "stepact.any")] = h.stepActAnyModActive.load();
            d[snapKey (s, "centerstepact.any")] = h.centerStepActAnyModActive.load();
            d[snapKey (s, "stepoct.any")] = h.stepOctAnyModActive.load();
        }

        return d;
    }

    // Needs two dumps made by dump, which writes the same set of keys each time; a key absent from
    // before would make at() throw. The comparison is exact, so even a tiny rounding difference
    // counts as a change.
    std::set<std::string> changedKeys (const Dump& before, const Dump& after)
    {
        std::set<std::string> keys;

        for (const auto& [k, v] : after)
            if (before.at (k) != v)
                keys.insert (k);

        return keys;
    }

    // GoogleTest constructs a new fixture for each test, so changes made to params in one test
    // don't reach the next.
    struct HexaFixture : public ::testing::Test
    {
        HexaFixture() { params.buildIds(); }

        HexaSnapshot& snap (int s) { return params.snapshots[(size_t) s]; }

        HexaParams params;
        ParameterTable table;
    };

    //==========================================================================
    TEST_F (HexaFixture, IdListInHandlerOrder)
    {
        // Expected order is by group, and within a group by kind: all values, then all sources,
        // then all depths. The sizes add up as 7 + 14 + 14 = 35 for pitch, 15 + 21 + 15 = 51 for
        // the three weight groups and 3 * 5 = 15 for the probabilities, 101 in total. The first
        // probability id therefore sits at index 35 + 51 = 86.
        juce::StringArray expected;

        for (int n = 1; n <= 7; ++n)  expected.add ("hexa_pitch" + juce::String (n));
        for (int n = 1; n <= 7; ++n)  for (int m = 1; m <= 2; ++m) expected.add ("hexa_pitch" + juce::String (n) + "_modsrc" + juce::String (m));
        for (int n = 1; n <= 7; ++n)  for (int m = 1; m <= 2; ++m) expected.add ("hexa_pitch" + juce::String (n) + "_moddep" + juce::String (m));

        // The suffix loop lies outside the number loop, so hexa_stepact1 to hexa_stepact5 come
        // before hexa_stepact1_modsrc1.
        for (auto [base, count] : { std::pair { "hexa_stepact", 5 }, std::pair { "hexa_centerstepact", 7 }, std::pair { "hexa_stepoct", 5 } })
            for (auto suffix : { "", "_modsrc1", "_moddep1" })
                for (int n = 1; n <= count; ++n)
                    expected.add (base + juce::String (n) + suffix);

        for (auto base : { "hexa_trigprob", "hexa_slurprob", "hexa_accprob" })
            for (auto suffix : { "", "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
                expected.add (juce::String (base) + suffix);

        ASSERT_EQ (expected.size(), 101);
        EXPECT_EQ (params.getIds(), expected);
        EXPECT_EQ (params.getIds()[86], "hexa_trigprob");
    }

    TEST_F (HexaFixture, AnswersToExactlyItsTableIds)
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const auto id = table.getId (i);
            // Taken anew for each id, since accepted ids leave their values behind in params and a
            // refused id must be compared with the state just before it.
            const auto before = dump (params);
            const auto taken = params.setParameterIfOwned (id, table.getRange (i).end, 0);
            // Indices 82 to 182 inclusive are 101 entries, the same number as the id list holds.
            EXPECT_EQ (taken, i >= 82 && i <= 182) << id;

            if (! taken)
            {
                EXPECT_EQ (dump (params), before) << id << " was refused but stored";
            }
        }
    }

    /** Every owned id, with a value off its default, changes exactly its own field. */
    TEST_F (HexaFixture, EveryIdLandsInItsField)
    {
        // A snapshot other than 0, so that a setter that ignored its snapshot argument would
        // change the wrong keys.
        constexpr int snapshot = 9;

        for (int i = 82; i <= 182; ++i)
        {
            const auto id = table.getId (i);
            const auto range = table.getRange (i);
            // Stepped parameters take the end of their range, or its start when the end is already
            // the default, because storing the default would change nothing. Continuous ones take
            // a point 30 percent into the range, for example 0.3 in a range from 0 to 1.
            const auto stepped = range.end != table.getDefault (i) ? range.end : range.start;
            const auto value = range.interval > 0.0f ? stepped : range.start + 0.3f * (range.end - range.start);
            SCOPED_TRACE (id);

            params.resetToDefaults(); // no source left from an earlier id, so no mod-active flag moves
            const auto before = dump (params);
            ASSERT_TRUE (params.setParameterIfOwned (id, value, snapshot));

            // A depth id fills two fields, the shaped depth under the id itself and the knob value
            // under ".raw". Other ids fill one. No flag is expected to move, since a source or a
            // depth alone doesn't activate modulation.
            std::set<std::string> expected { snapKey (snapshot, id) };

            if (id.contains ("_moddep"))
                expected.insert (snapKey (snapshot, id + ".raw"));

            EXPECT_EQ (changedKeys (before, dump (params)), expected);
        }
    }

    //==========================================================================
    struct StoreCase
    {
        // One call of the setter and the single dump key to look at afterwards. The same id and
        // value may appear twice with different keys, as for the shaped and the raw depth.
        const char* id;
        float value;
        const char* field;
        double expected;
    };

    class HexaStores : public HexaFixture, public ::testing::WithParamInterface<StoreCase> {};

    TEST_P (HexaStores, StoresWithConversion)
    {
        const auto c = GetParam();
        params.setParameter (c.id, c.value, 0);
        // The tolerance suits the curve figures below, which are written with six decimals.
        EXPECT_NEAR (dump (params).at (c.field), c.expected, 5.0e-6) << c.id << " = " << c.value;
    }

    // Depths pass through a curve that keeps the sign: 0.5 becomes 0.406127, -0.25 becomes
    // -0.103088, and 1 and -1 stay as they are, while the raw field keeps the knob value. Sources
    // become ints by dropping the fraction, so 2.7 gives 2. NaN gives 0, and huge values are held
    // at 1e9 or -1e9, because converting an out-of-range float to int is undefined in C++.
    INSTANTIATE_TEST_SUITE_P (Figures, HexaStores, ::testing::Values (
        StoreCase { "hexa_pitch3_moddep1", 0.5f, "s0.hexa_pitch3_moddep1", 0.406127 },
        StoreCase { "hexa_pitch3_moddep1", 0.5f, "s0.hexa_pitch3_moddep1.raw", 0.5 },
        StoreCase { "hexa_stepact2_moddep1", 0.1f, "s0.hexa_stepact2_moddep1", 0.014034 },
        StoreCase { "hexa_centerstepact7_moddep1", -0.25f, "s0.hexa_centerstepact7_moddep1", -0.103088 },
        StoreCase { "hexa_trigprob", 0.25f, "s0.hexa_trigprob", 0.25 },
        StoreCase { "hexa_trigprob_moddep2", -1.0f, "s0.hexa_trigprob_moddep2", -1.0 },
        StoreCase { "hexa_slurprob_moddep1", 1.0f, "s0.hexa_slurprob_moddep1", 1.0 },
        StoreCase { "hexa_stepoct4_modsrc1", 2.7f, "s0.hexa_stepoct4_modsrc1", 2.0 },
        StoreCase { "hexa_pitch2_modsrc1", std::nanf (""), "s0.hexa_pitch2_modsrc1", 0.0 },
        StoreCase { "hexa_pitch2_modsrc1", 1.0e30f, "s0.hexa_pitch2_modsrc1", 1.0e9 },
        StoreCase { "hexa_accprob_modsrc2", -1.0e30f, "s0.hexa_accprob_modsrc2", -1.0e9 },
        StoreCase { "hexa_accprob_modsrc2", 12.0f, "s0.hexa_accprob_modsrc2", 12.0 },
        StoreCase { "hexa_pitch7", 12.0f, "s0.hexa_pitch7", 12.0 }));

    TEST_F (HexaFixture, InvalidSnapshotStoresNothing)
    {
        for (const auto* id : { "hexa_pitch1", "hexa_pitch1_modsrc1", "hexa_stepact2_moddep1", "hexa_trigprob_moddep1" })
        {
            // The nearest invalid index on each side of the valid range.
            for (const auto snapshot : { -1, HexaParams::numSnapshots })
            {
                const auto before = dump (params);
                // Ownership depends on the id alone: the call still reports the id as taken,
                // although the bad index means that nothing is stored.
                EXPECT_TRUE (params.setParameterIfOwned (id, 1.0f, snapshot));
                EXPECT_EQ (dump (params), before) << id << " in snapshot " << snapshot;
            }
        }
    }

    TEST_F (HexaFixture, TriggerProbabilityKeepsDoublePrecision)
    {
        params.setParameter ("hexa_trigprob", 0.1f, 0);
        // The setter receives a float, so the exact expectation is 0.1f widened to double, about
        // 0.1000000015, and not the double 0.1.
        EXPECT_EQ (snap (0).trigProb.load(), (double) 0.1f);
    }

    //==========================================================================
    TEST_F (HexaFixture, PitchModActiveNeedsSourceAndDepth)
    {
        params.setParameter ("hexa_pitch3_moddep1", 0.5f, 0);
        EXPECT_FALSE (snap (0).pitchModActive[2].load());
        params.setParameter ("hexa_pitch3_modsrc1", 1.0f, 0);
        EXPECT_TRUE (snap (0).pitchModActive[2].load());
        // Slot 1 now has a depth without a source and slot 2 a source without a depth. The flag
        // must drop, because a source and a depth only count together when they belong to the same
        // slot.
        params.setParameter ("hexa_pitch3_modsrc1", 0.0f, 0);
        params.setParameter ("hexa_pitch3_modsrc2", 4.0f, 0);
        EXPECT_FALSE (snap (0).pitchModActive[2].load());
        // A negative depth activates modulation just as a positive one does.
        params.setParameter ("hexa_pitch3_moddep2", -0.2f, 0);
        EXPECT_TRUE (snap (0).pitchModActive[2].load());
    }

    TEST_F (HexaFixture, WeightFlagAndGroupFlag)
    {
        auto& s = snap (0);
        params.setParameter ("hexa_stepact2_modsrc1", 4.0f, 0);
        params.setParameter ("hexa_stepact2_moddep1", 0.0f, 0);
        EXPECT_FALSE (s.stepActModActive[1].load());
        EXPECT_FALSE (s.stepActAnyModActive.load());

        params.setParameter ("hexa_stepact2_moddep1", 0.3f, 0);
        EXPECT_TRUE (s.stepActModActive[1].load());
        EXPECT_TRUE (s.stepActAnyModActive.load());

        // Activates a second entry before the first is switched off, which separates "any entry is
        // active" from "the entry changed last is active".
        params.setParameter ("hexa_stepact5_modsrc1", 1.0f, 0);
        params.setParameter ("hexa_stepact5_moddep1", 1.0f, 0);
        params.setParameter ("hexa_stepact2_moddep1", 0.0f, 0);
        EXPECT_FALSE (s.stepActModActive[1].load());
        EXPECT_TRUE (s.stepActAnyModActive.load()) << "entry 5 is still active";

        params.setParameter ("hexa_stepact5_moddep1", 0.0f, 0);
        EXPECT_FALSE (s.stepActAnyModActive.load());
        EXPECT_FALSE (s.centerStepActAnyModActive.load());
        EXPECT_FALSE (s.stepOctAnyModActive.load());
    }

    TEST_F (HexaFixture, ProbabilityFlagFromEitherSlot)
    {
        // Uses slot 2 only, with slot 1 left at its defaults, and then checks that the flags of
        // the other two probabilities did not follow.
        params.setParameter ("hexa_accprob_modsrc2", 3.0f, 0);
        params.setParameter ("hexa_accprob_moddep2", 0.5f, 0);
        EXPECT_TRUE (snap (0).accProbModActive.load());
        EXPECT_FALSE (snap (0).slurProbModActive.load());
        EXPECT_FALSE (snap (0).trigProbModActive.load());
    }

    /** The snapshot switch writes stored depths back through the setter: the knob depth survives
        and the depth the engine uses stays depthCurve(knob), not depthCurve applied again. */
    TEST_F (HexaFixture, RepeatedPushKeepsShapedDepth)
    {
        params.setParameter ("hexa_pitch1_moddep2", 0.5f, 3);
        params.setParameter ("hexa_trigprob_moddep1", -0.75f, 3);

        for (int push = 0; push < 5; ++push)
        {
            // The entry and slot arguments are zero-based: (pitch, 0, 1) is hexa_pitch1_moddep2.
            // Reading the shaped depth here instead would feed 0.406127 into the curve on the next
            // push rather than 0.5.
            params.setParameter ("hexa_pitch1_moddep2", (float) snap (3).getRawDepth (HexaGroup::pitch, 0, 1), 3);
            params.setParameter ("hexa_trigprob_moddep1", (float) snap (3).getRawDepth (HexaGroup::trigProb, 0, 0), 3);
        }

        EXPECT_FLOAT_EQ (snap (3).pitchRawDepth[0][1].load(), 0.5f);
        EXPECT_NEAR (snap (3).pitchDepth[0][1].load(), 0.406127, 5.0e-6);
        EXPECT_NEAR (snap (3).trigProbDepth[0].load(), -0.7740, 5.0e-5);
    }

    TEST_F (HexaFixture, ResetRestoresAllSnapshots)
    {
        for (int s = 0; s < 12; ++s)
        {
            params.setParameter ("hexa_trigprob", 0.2f, s);
            params.setParameter ("hexa_slurprob", 0.7f, s);
            params.setParameter ("hexa_stepact1", 0.0f, s);
            params.setParameter ("hexa_stepoct2_modsrc1", 1.0f, s);
            params.setParameter ("hexa_stepoct2_moddep1", 1.0f, s);
        }

        params.resetToDefaults();
        // The reference object never had buildIds called, so the values compared here come from
        // construction alone.
        const auto fresh = dump (HexaParams());
        EXPECT_EQ (dump (params), fresh);

        for (int s = 0; s < 12; ++s)
        {
            // The index isn't part of the dump, so the comparison above would miss a reset that
            // overwrote it.
            EXPECT_EQ (snap (s).index, s);
            EXPECT_EQ (snap (s).trigProb.load(), 1.0);
        }
    }

    TEST_F (HexaFixture, CopyAssignmentCopiesAllButIndex)
    {
        params.setParameter ("hexa_centerstepact4_modsrc1", 6.0f, 2);
        params.setParameter ("hexa_centerstepact4_moddep1", 0.5f, 2);
        params.setParameter ("hexa_trigprob", 0.3f, 2);
        // Assignment carries over derived state too, namely the shaped depth and the group flag,
        // so nothing has to be set again through the setters. The target keeps its own index,
        // which stands for its place in the array.
        snap (8) = snap (2);

        EXPECT_EQ (snap (8).index, 8);
        EXPECT_EQ (snap (8).centerStepActSource[3].load(), 6);
        EXPECT_FLOAT_EQ (snap (8).centerStepActRawDepth[3].load(), 0.5f);
        EXPECT_NEAR (snap (8).centerStepActDepth[3].load(), 0.406127, 5.0e-6);
        EXPECT_TRUE (snap (8).centerStepActAnyModActive.load());
        EXPECT_EQ (snap (8).trigProb.load(), (double) 0.3f);

        // Copy construction behaves differently from assignment: it takes over the index 2 but
        // leaves the values at their defaults, so trigProb is 1.0 and not 0.3. To duplicate the
        // values, assign to an existing snapshot.
        const HexaSnapshot constructed (snap (2));
        EXPECT_EQ (constructed.index, 2);
        EXPECT_EQ (constructed.trigProb.load(), 1.0);
    }

    //==========================================================================
    TEST_F (HexaFixture, DefaultTreeHoldsTheWritersProperties)
    {
        const auto& t = params.defaultSnapshotTree;
        EXPECT_EQ (t.getType().toString(), "DefaultTree");
        // 131 equals the 101 parameter ids plus 30 active flags: 7 for pitch, 17 for the weights,
        // 3 for the probabilities and 3 for whole groups.
        EXPECT_EQ (t.getNumProperties(), 131);
        EXPECT_EQ ((double) t["hexa_stepact1"], 1.0);
        EXPECT_EQ ((double) t["hexa_centerstepact2"], 1.0);
        EXPECT_EQ ((double) t["hexa_stepoct3"], 1.0);
        EXPECT_EQ ((double) t["hexa_trigprob"], 1.0);
        EXPECT_TRUE (t.hasProperty ("hexa_pitch_modactivestate3"));
        EXPECT_TRUE (t.hasProperty ("iscenterstepmodactive"));
        EXPECT_TRUE (t["hexa_pitch3_modsrc1"].isInt());
    }

    TEST_F (HexaFixture, SaveWritesOnlyChangedSnapshots)
    {
        // Snapshots equal to the defaults are left out, so an untouched object saves no children.
        params.saveSnapshots();
        EXPECT_EQ (params.snapshotTree.getNumChildren(), 0);

        params.setParameter ("hexa_pitch2_moddep1", 0.3f, 4);
        params.saveSnapshots();
        ASSERT_EQ (params.snapshotTree.getNumChildren(), 1);
        // Child names count from one, so index 4 is saved as "snap5". One changed field is enough
        // to write the full set of properties.
        EXPECT_EQ (params.snapshotTree.getChild (0).getType().toString(), "snap5");
        EXPECT_EQ (params.snapshotTree.getChild (0).getNumProperties(), 131);
    }

    TEST_F (HexaFixture, SaveAndLoadThroughXmlRestoresEveryField)
    {
        // Every id gets a distinctive value in three snapshots.
        for (int s : { 0, 5, 11 })
            for (int k = 0; k < params.getIds().size(); ++k)
            {
                const auto& id = params.getIds()[k];
                // Sources run from 1 to 12 and are never 0, depths from -1.0 to 0.9 in steps of
                // 0.1, and the rest from 0 to 0.9. For k = 21 and s = 0, the first pitch depth,
                // 147 % 20 = 7 gives -0.3. Adding s makes the three snapshots differ, so swapped
                // ones would be noticed.
                const auto value = id.contains ("_modsrc") ? (float) (1 + (k + s) % 12)
                                 : id.contains ("_moddep") ? -1.0f + (float) ((k * 7 + s) % 20) / 10.0f
                                                           : (float) ((k + s) % 10) / 10.0f;
                params.setParameter (id, value, s);
            }

        params.saveSnapshots();
        const auto xml = params.snapshotTree.createXml();
        // Starts from defaults, so the snapshots the tree leaves out must also match the original,
        // where they were never changed.
        HexaParams restored;
        restored.loadSnapshots (juce::ValueTree::fromXml (*xml));
        const auto original = dump (params);

        // XML text holds about 16 digits: tight enough to show that the trigger probability is
        // not narrowed to float (an error near 1e-9), loose enough for the text round trip.
        for (const auto& [key, value] : dump (restored))
            EXPECT_NEAR (value, original.at (key), 1.0e-12) << key;
    }

    TEST_F (HexaFixture, LoadReadsKeysFlagsAndFallbacks)
    {
        juce::ValueTree tree ("Hexa_Snapshot");
        // "snap2" is the snapshot at index 1. Most properties are text, as they are after reading
        // XML, so the loader's conversions are exercised.
        juce::ValueTree snap2 ("snap2");
        snap2.setProperty ("hexa_pitch3_moddep2", "0.5", nullptr);
        snap2.setProperty ("hexa_stepoct4_modsrc1", "2.7", nullptr);
        snap2.setProperty ("hexa_pitch_modactivestate1", "0.6", nullptr);
        snap2.setProperty ("hexa_pitch_modactivestate2", "true", nullptr);
        snap2.setProperty ("hexa_pitch_modactivestate4", "yes", nullptr);
        snap2.setProperty ("hexa_trigprob", 0.123456789012345, nullptr);
        tree.appendChild (snap2, nullptr);
        // Names count from one, so "snap0" matches no snapshot and must have no effect.
        tree.appendChild (juce::ValueTree ("snap0"), nullptr);

        // Snapshot 6 has no child in the tree. The expected dump holds its default, so loading
        // must reset absent snapshots and not merge into the old state.
        params.setParameter ("hexa_accprob", 0.9f, 6);
        params.loadSnapshots (tree);

        // Begins with all defaults and lists only the exceptions. The text "0.6" reads as the
        // integer 0 and leaves pitch 1 inactive, while "true" and "yes" switch pitches 2 and 4 on.
        // Those two have no source or depth, so the flags come from the tree and are not worked
        // out again. The shaped depth is absent from the tree and is derived from the stored 0.5.
        auto expected = dump (HexaParams());
        expected[snapKey (1, "hexa_pitch3_moddep2.raw")] = 0.5;
        expected[snapKey (1, "hexa_pitch3_moddep2")] = params.depthCurves->depthCurve (0.5f);
        expected[snapKey (1, "hexa_stepoct4_modsrc1")] = 2;
        expected[snapKey (1, "hexa_pitch2.active")] = 1;
        expected[snapKey (1, "hexa_pitch4.active")] = 1;
        expected[snapKey (1, "hexa_trigprob")] = 0.123456789012345;
        EXPECT_EQ (dump (params), expected);
    }
}
