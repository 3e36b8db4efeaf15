/*
 * Covers the path from a string id to a field: a record registers ids with bindings, a lookup
 * turns an id into a position, and store and load convert a double on the way in and out. Snapshot
 * fields are bound once, on snapshot 0, and reached in the others through the snapshot number. A
 * modulatable value keeps raw and shaped depths and a flag that depends on source and depth
 * together. The last test lets several records use one table, which must still store into the
 * record that was called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ParamBindings.h"

namespace
{
    /** A small record of the usual shape: twelve snapshots of a modulatable value, a number and a
        switch, plus fields outside the snapshots, one of them with a change flag. */
    struct Snapshot
    {
        ModulatableValue level { 0.5f };
        std::atomic<float> width { 0.0f };
        std::atomic<bool> on { false };
        int index = 0;
    };

    // Transforms get an untyped context pointer; this one needs none, while scaled reads a double
    // through it.
    double halved (const void*, double value) noexcept { return value / 2.0; }
    double scaled (const void* factor, double value) noexcept { return value * *static_cast<const double*> (factor); }

    struct Record
    {
        std::array<Snapshot, 12> snapshots;
        std::atomic<int> count { 0 };
        std::atomic<bool> countChanged { false };
        std::atomic<bool> loose { false };
        std::atomic<double> precise { 0.0 };
        // Handed to scaled by address, so a knob value of -0.8 is shaped to -0.2.
        double depthFactor = 0.25;
        ParamBindings bindings;

        Record()
        {
            using B = ParamBinding;
            // Snapshot 0 serves as the pattern: inSnapshot ties a field to its place in the
            // object, and the number given to a store picks the object.
            auto& s = snapshots[0];
            bindings.setSnapshots (snapshots);
            bindings.add ("level", B::value (s.level).inSnapshot (&s));
            // Slots count from 0 while the ids count from 1, hence slot 1 for level_modsrc2.
            bindings.add ("level_modsrc2", B::source (s.level, 1).inSnapshot (&s));
            bindings.add ("level_moddep2", B::depth (s.level, 1, scaled, &depthFactor).inSnapshot (&s));
            bindings.add ("width", B::real (s.width, halved).inSnapshot (&s));
            bindings.add ("on", B::toggle (s.on).inSnapshot (&s));
            bindings.add ("count", B::integer (count).raising (countChanged));
            // The threshold of 0 turns the switch on at 0.3, where the 0.5 that the other switch
            // uses would leave it off.
            bindings.add ("loose", B::toggle (loose, 0.0f));
            bindings.add ("precise", B::real (precise));
            // A default binding claims its id but has no field to write.
            bindings.add ("ignored", ParamBinding());
        }
    };

    struct StoreCase
    {
        const char* id;
        double value;
        double expected;   // as the binding reads it back
    };

    // GoogleTest finds this by name and uses it to print the parameter of a failing case.
    void PrintTo (const StoreCase& c, std::ostream* os) { *os << c.id << " <- " << c.value; }

    class BindingRules : public ::testing::TestWithParam<StoreCase> {};

    TEST_P (BindingRules, StoreAndReadBack)
    {
        const auto& c = GetParam();
        Record r;
        const auto position = r.bindings.indexOf (c.id);
        ASSERT_GE (position, 0);

        // Snapshot 3 is not the one the bindings were made from, so reaching another snapshot is
        // exercised too.
        r.bindings.store (position, c.value, 3);
        EXPECT_DOUBLE_EQ (r.bindings.load (position, 3), c.expected);
    }

    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    // Reading back differs by kind: width returns the halved 0.4 that was stored, while
    // level_moddep2 returns the raw -0.8 and not the shaped -0.2.
    INSTANTIATE_TEST_SUITE_P (Rules, BindingRules, ::testing::Values (
        StoreCase { "level", 0.3, (double) 0.3f },              // a number as it comes, in the field's precision
        StoreCase { "precise", 0.3, 0.3 },
        StoreCase { "width", 0.8, (double) 0.4f },              // through the binding's transform
        StoreCase { "count", 3.9, 3.0 },                        // whole numbers truncate toward zero
        StoreCase { "count", -3.9, -3.0 },
        StoreCase { "count", nan, 0.0 },                        // and stay defined for anything a host sends
        StoreCase { "count", infinity, 0.0 },
        StoreCase { "count", 1.0e30, (double) ParamStores::intLimit },
        StoreCase { "count", -1.0e30, -(double) ParamStores::intLimit },
        StoreCase { "on", 0.5, 0.0 },                           // 0.5 itself is off
        StoreCase { "on", 0.51, 1.0 },
        StoreCase { "loose", 0.3, 1.0 },                        // a switch with its own threshold
        StoreCase { "loose", 0.0, 0.0 },
        StoreCase { "level_modsrc2", 2.7, 2.0 },
        StoreCase { "level_moddep2", -0.8, (double) -0.8f },    // a depth reads back as its knob value
        StoreCase { "ignored", 1.0, 0.0 }));

    TEST (ParamBindings, ADepthKeepsTheKnobValueBesideTheShapedOneAndDrivesTheFlag)
    {
        Record r;
        auto& level = r.snapshots[5].level;
        r.bindings.storeIfOwned ("level_moddep2", -0.8, 5);

        EXPECT_FLOAT_EQ (level.rawDepth[1].load(), -0.8f);
        EXPECT_FLOAT_EQ (level.depth[1].load(), -0.2f);
        // A depth without a source does not make the modulation active.
        EXPECT_FALSE (level.modActive.load());

        r.bindings.storeIfOwned ("level_modsrc2", 4.0, 5);
        EXPECT_TRUE (level.modActive.load());

        // The source is still set, so the zero depth alone switches the flag off.
        r.bindings.storeIfOwned ("level_moddep2", 0.0, 5);
        EXPECT_FALSE (level.modActive.load());
    }

    TEST (ParamBindings, AStoreReachesTheGivenSnapshotOnly)
    {
        Record r;
        r.bindings.storeIfOwned ("level", 0.9, 7);
        r.bindings.storeIfOwned ("on", 1.0, 7);

        for (size_t s = 0; s < r.snapshots.size(); ++s)
        {
            EXPECT_FLOAT_EQ (r.snapshots[s].level.value.load(), s == 7 ? 0.9f : 0.5f) << s;
            EXPECT_EQ (r.snapshots[s].on.load(), s == 7) << s;
        }
    }

    TEST (ParamBindings, ASnapshotOutOfRangeStoresNothingButTheIdStaysOwned)
    {
        Record r;

        // With twelve snapshots the last number is 11, so 12 is the first one past the end.
        for (const auto snapshot : { -1, 12, 1000 })
        {
            // True means that the id is known here, not that a value was stored.
            EXPECT_TRUE (r.bindings.storeIfOwned ("level", 0.9, snapshot));
            EXPECT_EQ (r.bindings.load (r.bindings.indexOf ("level"), snapshot), 0.0);
        }

        for (const auto& s : r.snapshots)
            EXPECT_FLOAT_EQ (s.level.value.load(), 0.5f);

        // A field outside the snapshots ignores the snapshot number.
        EXPECT_TRUE (r.bindings.storeIfOwned ("count", 4.0, 1000));
        EXPECT_EQ (r.count.load(), 4);
    }

    TEST (ParamBindings, ABindingServesAnySnapshotObjectOfItsKind)
    {
        Record r;
        // The binding is used without its table, so the caller passes the object instead of a
        // number.
        const auto& binding = r.bindings.getBinding (r.bindings.indexOf ("width"));
        Snapshot standAlone;

        binding.store (0.6, &standAlone);
        EXPECT_FLOAT_EQ (standAlone.width.load(), 0.3f);
        EXPECT_DOUBLE_EQ (binding.load (&standAlone), (double) 0.3f);

        // Zeros show that the store did not fall back on the record the binding came from.
        for (const auto& s : r.snapshots)
            EXPECT_EQ (s.width.load(), 0.0f);
    }

    TEST (ParamBindings, AChangeFlagIsRaisedByEveryStore)
    {
        Record r;
        r.bindings.storeIfOwned ("count", 2.0);
        // Reading with exchange also lowers the flag, so the next check can succeed only through a
        // new raise.
        EXPECT_TRUE (r.countChanged.exchange (false));

        // Raised even when the value stays: the engine applies it once more, which is harmless.
        r.bindings.storeIfOwned ("count", 2.0);
        EXPECT_TRUE (r.countChanged.exchange (false));

        r.bindings.storeIfOwned ("loose", 1.0);
        // This binding was added without raising, so it must not touch the flag of another.
        EXPECT_FALSE (r.countChanged.load());
    }

    TEST (ParamBindings, OnlyTheExactIdIsOwned)
    {
        Record r;
        EXPECT_EQ (r.bindings.size(), 9);
        EXPECT_EQ (r.bindings.getIds()[3], "width");
        EXPECT_EQ (r.bindings.indexOf ("width"), 3);

        // Near misses in case, spacing and length, and a slot that was not bound.
        for (const auto* id : { "Width", "width ", "widt", "", "level_modsrc1" })
        {
            EXPECT_EQ (r.bindings.indexOf (id), -1) << id;
            EXPECT_FALSE (r.bindings.storeIfOwned (id, 1.0, 0)) << id;
        }

        EXPECT_EQ (r.snapshots[0].width.load(), 0.0f);

        // Taken, though it stores nothing.
        EXPECT_TRUE (r.bindings.storeIfOwned ("ignored", 1.0));
        EXPECT_TRUE (r.bindings.getBinding (r.bindings.indexOf ("ignored")).storesNothing());

        r.bindings.clear();
        EXPECT_EQ (r.bindings.indexOf ("width"), -1);
        EXPECT_EQ (r.bindings.size(), 0);
    }

    TEST (ParamBindings, APositionOutOfRangeChangesNothing)
    {
        Record r;
        r.bindings.store (-1, 5.0);
        // size() is 9 while the last position is 8.
        r.bindings.store (r.bindings.size(), 5.0);
        EXPECT_EQ (r.count.load(), 0);
        EXPECT_EQ (r.bindings.load (r.bindings.size()), 0.0);
    }

    /** A record that binds through a table shared by every record of its kind; builds counts the
        times the table was built. */
    struct SharedRecord
    {
        std::array<Snapshot, 12> snapshots;
        std::atomic<int> count { 0 };
        std::atomic<bool> countChanged { false };
        ParamBindings bindings;

        static inline int builds = 0;

        SharedRecord()
        {
            // Static, so that it outlives the records; each constructor call meets the same table.
            static ParamBindings::SharedTables<1> tables;
            bindings.setSnapshots (snapshots);

            // The callback runs just for the record that finds the table unbuilt; later ones take
            // over the finished bindings.
            bindings.buildShared (tables, 0, *this, [this]
            {
                using B = ParamBinding;
                auto& s = snapshots[0];
                ++builds;
                bindings.clear();
                bindings.add ("level", B::value (s.level).inSnapshot (&s));
                bindings.add ("level_moddep1", B::depth (s.level, 0).inSnapshot (&s));
                bindings.add ("count", B::integer (count).raising (countChanged));
            });
        }
    };

    TEST (ParamBindings, RecordsSharingATableEachStoreIntoTheirOwnFields)
    {
        // Held by pointer so that it can be destroyed while the others live on.
        auto first = std::make_unique<SharedRecord>();
        SharedRecord second, third;
        first.reset();   // the table outlives the record it was taken from

        EXPECT_EQ (SharedRecord::builds, 1);
        // The same address proves that the id list is shared, not copied.
        EXPECT_EQ (&second.bindings.getIds(), &third.bindings.getIds());

        second.bindings.storeIfOwned ("count", 7.0);
        second.bindings.storeIfOwned ("level", 0.9, 4);
        // The two records write different fields under the same snapshot number, so a mix-up would
        // show in the other record.
        third.bindings.storeIfOwned ("level_moddep1", -0.5, 4);

        EXPECT_EQ (second.count.load(), 7);
        EXPECT_TRUE (second.countChanged.load());
        EXPECT_EQ (third.count.load(), 0);
        EXPECT_FALSE (third.countChanged.load());

        EXPECT_FLOAT_EQ (second.snapshots[4].level.value.load(), 0.9f);
        EXPECT_FLOAT_EQ (third.snapshots[4].level.value.load(), 0.5f);
        EXPECT_FLOAT_EQ (third.snapshots[4].level.rawDepth[0].load(), -0.5f);
        EXPECT_FLOAT_EQ (second.snapshots[4].level.rawDepth[0].load(), 0.0f);

        EXPECT_DOUBLE_EQ (third.bindings.load (third.bindings.indexOf ("level_moddep1"), 4), (double) -0.5f);
        EXPECT_DOUBLE_EQ (second.bindings.load (second.bindings.indexOf ("count")), 7.0);
    }
}
