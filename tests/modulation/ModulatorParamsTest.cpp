/*
 * Checks that each modulator parameter id reaches one record, is converted as that record requires
 * and raises the right change flag. The tests build one set of records for four units plus the
 * shared macros and unit switches, then offer ids to every record instead of stopping at the first
 * taker, so a double claim shows up as a count of two. Table-driven rows cover conversions and
 * flags, while separate tests cover refused ids, id lists, agreement with the parameter table,
 * defaults and extreme floats. Change flags start raised, so a flag test has to lower them before
 * it offers anything.
 */
#include "modulation/LfoParams.h"
#include "modulation/MacroParams.h"
#include "modulation/ModUnitParams.h"
#include "modulation/MpeEnvParams.h"
#include "modulation/ProbLfoParams.h"
#include "modulation/SahParams.h"
#include "modulation/StepLfoParams.h"

#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace
{
/** Every modulator record the processor owns, with ids built, offered changes in dispatch order. */
struct ModRecords
{
    // Unit indices run from 0 to 3 here, while ids count from 1, so lfo[2] answers to
    // "mod3_lfo_..." and "mod5_lfo_rate" must find no owner.
    static constexpr int numUnits = 4;

    LfoParams lfo[numUnits];
    ProbLfoParams plfo[numUnits];
    StepLfoParams slfo[numUnits];
    MpeEnvParams mpe[numUnits];
    SahParams sah[numUnits];
    MacroParams macros;
    ModUnitParams units;

    // Ids are built here so that a test can offer changes at once. The per-unit records need their
    // index to form the prefix; the macros and the unit switches exist once and take none.
    ModRecords()
    {
        for (int u = 0; u < numUnits; ++u)
        {
            lfo[u].buildIds (u);
            plfo[u].buildIds (u);
            slfo[u].buildIds (u);
            mpe[u].buildIds (u);
            sah[u].buildIds (u);
        }

        macros.buildIds();
        units.buildIds();
    }

    // Calls fn with a record's id list and a setter bound to that record. The setters hold
    // references, so they must not outlive this object. Whatever fn returns is ignored, which
    // means a visit cannot end early; both counting methods depend on that. A new record type has
    // to be added here, or the ownership tests will not see it.
    template <typename Fn>
    void forEachOwner (Fn&& fn)
    {
        for (auto& r : lfo) fn (r.getIds(), [&r] (const juce::String& id, float v) { return r.setParameterIfOwned (id, v); });
        for (auto& r : plfo) fn (r.getIds(), [&r] (const juce::String& id, float v) { return r.setParameterIfOwned (id, v); });
        for (auto& r : slfo) fn (r.getIds(), [&r] (const juce::String& id, float v) { return r.setParameterIfOwned (id, v); });
        for (auto& r : mpe) fn (r.getIds(), [&r] (const juce::String& id, float v) { return r.setParameterIfOwned (id, v); });
        for (auto& r : sah) fn (r.getIds(), [&r] (const juce::String& id, float v) { return r.setParameterIfOwned (id, v); });
        fn (macros.getIds(), [this] (const juce::String& id, float v) { return macros.setParameterIfOwned (id, v); });
        fn (units.getIds(), [this] (const juce::String& id, float v) { return units.setParameterIfOwned (id, v); });
    }

    // Looks only at the id lists and ignores the setters, so it changes no record. Together with
    // offerToAll it shows whether a record's list and its setter agree on what it owns. The match
    // is case-sensitive.
    int countOwners (const juce::String& id)
    {
        auto n = 0;
        forEachOwner ([&] (const juce::StringArray& ids, auto&&) { n += ids.contains (id) ? 1 : 0; });
        return n;
    }

    /** Offers the change to every record (not stopping at the first taker) and counts the takers. */
    int offerToAll (const juce::String& id, float value)
    {
        auto n = 0;
        // The setter call comes first in the conditional and is evaluated for each record, so an
        // earlier taker does not hide a later one.
        forEachOwner ([&] (const juce::StringArray&, auto&& set) { n += set (id, value) ? 1 : 0; });
        return n;
    }

    // Needed before any check on raised flags, because new records start with their flags up. The
    // envelope, macro and unit records have none of these flags and are left out. A flag added to
    // a record belongs here, in snapshot() and in raisedFlagCount().
    void lowerAllFlags()
    {
        for (auto& r : lfo) r.rateChanged = false;
        for (auto& r : plfo) r.rateChanged = r.rateRangeChanged = r.phaseRangeChanged = r.weightsChanged = false;
        for (auto& r : slfo) r.speedChanged = r.stepRatesChanged = false;
        for (auto& r : sah) r.sourceRateChanged = r.sampleRateChanged = false;
    }

    /** Every stored field of every record, for "nothing changed" checks. */
    std::vector<float> snapshot() const
    {
        // Values are pushed in a fixed order, so two snapshots can be compared element by element
        // with ==. A NaN in any field would make even identical snapshots differ.
        std::vector<float> v;
        // Loads the atomic and casts it, so switches become 0 or 1 and integers share the vector
        // with floats.
        auto add = [&v] (const auto& x) { v.push_back ((float) x.load()); };

        for (auto& r : lfo)
            for (auto* f : { &r.phase, &r.rate, &r.offset, &r.jitter, &r.width, &r.smooth })
                add (*f);
        for (auto& r : lfo)
        {
            add (r.wave); add (r.sync); add (r.invert); add (r.square); add (r.saturate); add (r.rateChanged);
        }
        for (auto& r : plfo)
        {
            for (auto& w : r.weight) add (w);
            for (auto* f : { &r.rateRangeMin, &r.rateRangeMax, &r.phaseRangeMin, &r.phaseRangeMax, &r.rate, &r.phase })
                add (*f);
            for (auto* f : { &r.rateRangeOn, &r.phaseRangeOn, &r.sync, &r.phaseInvert, &r.saturate, &r.square,
                             &r.rateChanged, &r.rateRangeChanged, &r.phaseRangeChanged, &r.weightsChanged })
                add (*f);
        }
        for (auto& r : slfo)
        {
            for (auto* f : { &r.speed, &r.startStep, &r.size, &r.stepRateMode }) add (*f);
            // The change flags are recorded along with the settings, so two snapshots also differ
            // when a flag has moved between them.
            add (r.swing); add (r.speedChanged); add (r.stepRatesChanged);
            for (int i = 0; i < StepLfoParams::numSteps; ++i)
            {
                const auto s = (size_t) i;
                add (r.stepWave[s]); add (r.stepValue[s]); add (r.stepRate[s]); add (r.stepRateFactor[s]); add (r.stepOn[s]);
            }
        }
        for (auto& r : mpe)
        {
            add (r.freeRate); add (r.syncRate); add (r.sync);
        }
        for (auto& r : sah)
        {
            add (r.sourceWave); add (r.sourceRate); add (r.sourceSync); add (r.sourcePhase);
            add (r.sampleRate); add (r.sampleSync); add (r.smooth); add (r.sourceRateChanged); add (r.sampleRateChanged);
        }
        for (auto& m : macros.value) add (m);
        for (auto& t : units.type) add (t);
        for (auto& o : units.on) add (o);
        return v;
    }
};

//==============================================================================
struct FieldCase
{
    const char* id;
    float value;
    std::function<float (const ModRecords&)> read;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. It makes a failing row print as, for example, "mod1_lfo_wave <- 3.9".
void PrintTo (const FieldCase& c, std::ostream* os) { *os << c.id << " <- " << c.value; }

// An empty fixture that only carries the row type. The test body runs once per row of the matching
// INSTANTIATE_TEST_SUITE_P, whose suite name must stay the same as this class name.
class ModulatorFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P (ModulatorFieldTest, OneOwnerStoresTheConvertedValue)
{
    const auto& c = GetParam();
    ModRecords r;

    // Stops the row if the id has no owner or several, since the stored value would then say
    // nothing about the mapping.
    ASSERT_EQ (r.countOwners (c.id), 1);
    // Exactly one setter must accept the id as well, which ties the setters to the lists checked
    // above.
    EXPECT_EQ (r.offerToAll (c.id, c.value), 1);
    EXPECT_NEAR (c.read (r), c.expected, 1.0e-5f);
}

// Wraps a member path in a capture-free lambda that loads the atomic as a float, so a bool field
// can be compared with 0.0f or 1.0f. The path is relative to the record set r.
#define FIELD(expr) [] (const ModRecords& r) { return (float) (r.expr).load(); }

INSTANTIATE_TEST_SUITE_P (
    Records, ModulatorFieldTest,
    ::testing::Values (
        // LFO: switches above 0, offset made bipolar, wave truncated
        FieldCase { "mod1_lfo_wave", 3.9f, FIELD (lfo[0].wave), 3.0f },
        FieldCase { "mod1_lfo_rate", 0.25f, FIELD (lfo[0].rate), 0.25f },
        FieldCase { "mod1_lfo_sync", 0.3f, FIELD (lfo[0].sync), 1.0f },
        FieldCase { "mod1_lfo_sync", 0.0f, FIELD (lfo[0].sync), 0.0f },
        FieldCase { "mod1_lfo_ph", 0.7f, FIELD (lfo[0].phase), 0.7f },
        FieldCase { "mod1_lfo_inv", 0.1f, FIELD (lfo[0].invert), 1.0f },
        FieldCase { "mod1_lfo_offst", 0.5f, FIELD (lfo[0].offset), 0.0f },
        FieldCase { "mod1_lfo_offst", 0.0f, FIELD (lfo[0].offset), -1.0f },
        FieldCase { "mod1_lfo_offst", 1.0f, FIELD (lfo[0].offset), 1.0f },
        FieldCase { "mod1_lfo_jit", 0.4f, FIELD (lfo[0].jitter), 0.4f },
        FieldCase { "mod1_lfo_squ", 1.0f, FIELD (lfo[0].square), 1.0f },
        FieldCase { "mod1_lfo_sat", 1.0f, FIELD (lfo[0].saturate), 1.0f },
        FieldCase { "mod1_lfo_wid", 0.6f, FIELD (lfo[0].width), 0.6f },
        FieldCase { "mod1_lfo_smth", 0.8f, FIELD (lfo[0].smooth), 0.8f },
        FieldCase { "mod2_lfo_rate", 0.9f, FIELD (lfo[1].rate), 0.9f },
        FieldCase { "mod4_lfo_inv", 1.0f, FIELD (lfo[3].invert), 1.0f },
        // Probability LFO: switches above 0.5
        FieldCase { "mod1_plfo_wp1", 0.1f, FIELD (plfo[0].weight[0]), 0.1f },
        FieldCase { "mod1_plfo_wp8", 0.9f, FIELD (plfo[0].weight[7]), 0.9f },
        FieldCase { "mod1_plfo_raterngonoff", 0.5f, FIELD (plfo[0].rateRangeOn), 0.0f },
        FieldCase { "mod1_plfo_raterngonoff", 0.51f, FIELD (plfo[0].rateRangeOn), 1.0f },
        FieldCase { "mod1_plfo_raterngmin", 0.2f, FIELD (plfo[0].rateRangeMin), 0.2f },
        FieldCase { "mod1_plfo_raterngmax", 0.3f, FIELD (plfo[0].rateRangeMax), 0.3f },
        FieldCase { "mod1_plfo_phrngonoff", 1.0f, FIELD (plfo[0].phaseRangeOn), 1.0f },
        FieldCase { "mod1_plfo_phrngmin", 0.4f, FIELD (plfo[0].phaseRangeMin), 0.4f },
        FieldCase { "mod1_plfo_phrngmax", 0.6f, FIELD (plfo[0].phaseRangeMax), 0.6f },
        FieldCase { "mod1_plfo_rate", 0.7f, FIELD (plfo[0].rate), 0.7f },
        FieldCase { "mod1_plfo_sync", 0.3f, FIELD (plfo[0].sync), 0.0f },
        FieldCase { "mod1_plfo_ph", 0.15f, FIELD (plfo[0].phase), 0.15f },
        FieldCase { "mod1_plfo_phinv", 1.0f, FIELD (plfo[0].phaseInvert), 1.0f },
        FieldCase { "mod1_plfo_sat", 1.0f, FIELD (plfo[0].saturate), 1.0f },
        FieldCase { "mod1_plfo_squ", 1.0f, FIELD (plfo[0].square), 1.0f },
        FieldCase { "mod3_plfo_wp3", 0.25f, FIELD (plfo[2].weight[2]), 0.25f },
        // Step LFO: integers truncated, mode-2 rates mapped to a factor 0.1..20
        FieldCase { "mod1_slfo_spd", 12.7f, FIELD (slfo[0].speed), 12.0f },
        FieldCase { "mod1_slfo_start", 3.0f, FIELD (slfo[0].startStep), 3.0f },
        FieldCase { "mod1_slfo_size", 7.0f, FIELD (slfo[0].size), 7.0f },
        FieldCase { "mod1_slfo_stepratemode", 1.0f, FIELD (slfo[0].stepRateMode), 1.0f },
        FieldCase { "mod1_slfo_swg", 0.65f, FIELD (slfo[0].swing), 0.65f },
        FieldCase { "mod1_slfo_w1", 12.0f, FIELD (slfo[0].stepWave[0]), 12.0f },
        FieldCase { "mod1_slfo_w16", 5.5f, FIELD (slfo[0].stepWave[15]), 5.0f },
        FieldCase { "mod1_slfo_vl9", 0.3f, FIELD (slfo[0].stepValue[8]), 0.3f },
        FieldCase { "mod1_slfo_m1_r2", 25.0f, FIELD (slfo[0].stepRate[1]), 25.0f },
        FieldCase { "mod1_slfo_m2_r4", 0.25f, FIELD (slfo[0].stepRateFactor[3]), 0.55f },
        FieldCase { "mod1_slfo_m2_r4", 0.75f, FIELD (slfo[0].stepRateFactor[3]), 10.5f },
        FieldCase { "mod1_slfo_m2_r4", 0.0f, FIELD (slfo[0].stepRateFactor[3]), 0.1f },
        FieldCase { "mod1_slfo_m2_r4", 0.5f, FIELD (slfo[0].stepRateFactor[3]), 1.0f },
        FieldCase { "mod1_slfo_m2_r16", 1.0f, FIELD (slfo[0].stepRateFactor[15]), 20.0f },
        FieldCase { "mod1_slfo_on16", 0.0f, FIELD (slfo[0].stepOn[15]), 0.0f },
        FieldCase { "mod2_slfo_vl1", 0.9f, FIELD (slfo[1].stepValue[0]), 0.9f },
        // Envelope and sample-and-hold
        FieldCase { "mod1_mpenv_frate", 0.2f, FIELD (mpe[0].freeRate), 0.2f },
        FieldCase { "mod1_mpenv_srate", 27.0f, FIELD (mpe[0].syncRate), 27.0f },
        FieldCase { "mod1_mpenv_sync", 0.5f, FIELD (mpe[0].sync), 0.0f },
        FieldCase { "mod1_mpenv_sync", 1.0f, FIELD (mpe[0].sync), 1.0f },
        FieldCase { "mod1_sah_srcwave", 4.0f, FIELD (sah[0].sourceWave), 4.0f },
        FieldCase { "mod1_sah_srcrate", 0.3f, FIELD (sah[0].sourceRate), 0.3f },
        FieldCase { "mod1_sah_srcsync", 0.3f, FIELD (sah[0].sourceSync), 0.0f },
        FieldCase { "mod1_sah_srcph", 0.6f, FIELD (sah[0].sourcePhase), 0.6f },
        FieldCase { "mod1_sah_dstrate", 0.1f, FIELD (sah[0].sampleRate), 0.1f },
        FieldCase { "mod1_sah_dstsync", 1.0f, FIELD (sah[0].sampleSync), 1.0f },
        FieldCase { "mod1_sah_smth", 0.45f, FIELD (sah[0].smooth), 0.45f },
        FieldCase { "mod4_sah_smth", 0.55f, FIELD (sah[3].smooth), 0.55f },
        // Units and macros
        FieldCase { "mod_unit3_onoff", 1.0f, FIELD (units.on[2]), 1.0f },
        FieldCase { "mod_unit1_onoff", 0.0f, FIELD (units.on[0]), 0.0f },
        FieldCase { "mod_unit2_type", 4.7f, FIELD (units.type[1]), 4.0f },
        FieldCase { "mod_unit4_type", 3.0f, FIELD (units.type[3]), 3.0f },
        FieldCase { "mod_macro1", 0.3f, FIELD (macros.value[0]), 0.3f },
        FieldCase { "mod_macro8", 1.0f, FIELD (macros.value[7]), 1.0f }));

#undef FIELD

//==============================================================================
struct FlagCase
{
    const char* id;
    std::function<bool (const ModRecords&)> raised; // the flags this id raises (unit 1)
};

// Prints the id alone, since the other member is a function with no readable form.
void PrintTo (const FlagCase& c, std::ostream* os) { *os << c.id; }

class ModulatorFlagTest : public ::testing::TestWithParam<FlagCase> {};

// Counts raised flags over all four units, so a change that leaks into another unit's record is
// counted too. Nine flags per unit give a maximum of 36.
long raisedFlagCount (const ModRecords& r)
{
    auto n = 0L;

    for (int u = 0; u < ModRecords::numUnits; ++u)
    {
        const auto& p = r.plfo[u];
        // The explicit load() calls are needed because atomics cannot be copied into the braced
        // list.
        for (bool f : { r.lfo[u].rateChanged.load(), p.rateChanged.load(), p.rateRangeChanged.load(),
                        p.phaseRangeChanged.load(), p.weightsChanged.load(), r.slfo[u].speedChanged.load(),
                        r.slfo[u].stepRatesChanged.load(), r.sah[u].sourceRateChanged.load(),
                        r.sah[u].sampleRateChanged.load() })
            n += f ? 1 : 0;
    }

    return n;
}

// The two checks work as a pair: the first proves that the expected flag is up, and a total of one
// proves that no other flag went up with it.
TEST_P (ModulatorFlagTest, RaisesExactlyItsChangeFlag)
{
    const auto& c = GetParam();
    ModRecords r;
    r.lowerAllFlags();

    // 0.7 lies above both switch thresholds, 0 and 0.5, so switch ids are turned on by it.
    r.offerToAll (c.id, 0.7f);

    EXPECT_TRUE (c.raised (r));
    EXPECT_EQ (raisedFlagCount (r), 1);
}

// The offers pile up on one record set and the count is taken once at the end, so a single stray
// flag from any of these ids fails the test. A mode-2 step rate is in this list, while a mode-1
// step rate does raise a flag in the table below.
TEST (ModulatorFlags, SettingsWithoutAFlagRaiseNone)
{
    ModRecords r;
    r.lowerAllFlags();

    for (auto* id : { "mod1_lfo_ph", "mod1_lfo_wave", "mod1_plfo_ph", "mod1_slfo_m2_r1", "mod1_slfo_vl1",
                      "mod1_slfo_start", "mod1_sah_smth", "mod1_sah_srcph", "mod1_mpenv_frate" })
        r.offerToAll (id, 0.7f);

    EXPECT_EQ (raisedFlagCount (r), 0);
}

// Related ids share a flag: rate and sync raise the same one, and so do the on switch and the
// limits of a range. Sample-and-hold keeps two apart, one for its source and one for its sampling
// clock.
INSTANTIATE_TEST_SUITE_P (
    Records, ModulatorFlagTest,
    ::testing::Values (FlagCase { "mod1_lfo_rate", [] (const ModRecords& r) { return r.lfo[0].rateChanged.load(); } },
                       FlagCase { "mod1_lfo_sync", [] (const ModRecords& r) { return r.lfo[0].rateChanged.load(); } },
                       FlagCase { "mod1_plfo_wp5", [] (const ModRecords& r) { return r.plfo[0].weightsChanged.load(); } },
                       FlagCase { "mod1_plfo_raterngonoff", [] (const ModRecords& r) { return r.plfo[0].rateRangeChanged.load(); } },
                       FlagCase { "mod1_plfo_raterngmax", [] (const ModRecords& r) { return r.plfo[0].rateRangeChanged.load(); } },
                       FlagCase { "mod1_plfo_phrngmin", [] (const ModRecords& r) { return r.plfo[0].phaseRangeChanged.load(); } },
                       FlagCase { "mod1_plfo_rate", [] (const ModRecords& r) { return r.plfo[0].rateChanged.load(); } },
                       FlagCase { "mod1_plfo_sync", [] (const ModRecords& r) { return r.plfo[0].rateChanged.load(); } },
                       FlagCase { "mod1_slfo_spd", [] (const ModRecords& r) { return r.slfo[0].speedChanged.load(); } },
                       FlagCase { "mod1_slfo_m1_r7", [] (const ModRecords& r) { return r.slfo[0].stepRatesChanged.load(); } },
                       FlagCase { "mod1_sah_srcrate", [] (const ModRecords& r) { return r.sah[0].sourceRateChanged.load(); } },
                       FlagCase { "mod1_sah_srcsync", [] (const ModRecords& r) { return r.sah[0].sourceRateChanged.load(); } },
                       FlagCase { "mod1_sah_dstrate", [] (const ModRecords& r) { return r.sah[0].sampleRateChanged.load(); } },
                       FlagCase { "mod1_sah_dstsync", [] (const ModRecords& r) { return r.sah[0].sampleRateChanged.load(); } }));

//==============================================================================
TEST (ModulatorIds, ForeignAndNearMissIdsAreRefusedAndChangeNothing)
{
    ModRecords r;
    const auto before = r.snapshot();

    // The near misses cover wrong case, surrounding spaces, a bare prefix, and numbers one below
    // and one above the valid range, such as wp0 and wp9 for eight weights. The first two are
    // step-LFO names that belong to the panel and not to a record.
    for (auto* id : { "mod1_slfo_wave", "mod1_slfo_lk3", "MOD1_LFO_RATE", "mod1_lfo_rate ", " mod1_lfo_rate",
                      "mod5_lfo_rate", "mod0_lfo_rate", "mod1_lfo", "mod1_plfo_wp9", "mod1_plfo_wp0", "mod1_slfo_on17",
                      "mod1_slfo_w0", "mod_unit5_type", "mod_unit0_onoff", "mod_macro9", "mod_macro0", "mod_macro",
                      "seq_dir", "fx_oct", "record_leng", "" })
    {
        EXPECT_EQ (r.countOwners (id), 0) << id;
        EXPECT_EQ (r.offerToAll (id, 0.9f), 0) << id;
    }

    EXPECT_EQ (before, r.snapshot());
}

// Calls the setters directly instead of through offerToAll, so the refusal can be pinned to one
// record. Unit 2 keeps 0.1 after being offered unit 1's id with 0.2.
TEST (ModulatorIds, EachUnitOwnsOnlyItsOwnIds)
{
    ModRecords r;

    EXPECT_TRUE (r.lfo[1].setParameterIfOwned ("mod2_lfo_rate", 0.1f));
    EXPECT_FALSE (r.lfo[1].setParameterIfOwned ("mod1_lfo_rate", 0.2f));
    EXPECT_FLOAT_EQ (r.lfo[1].rate, 0.1f);
    // 0.5 is the rate a new record starts with; nothing was offered to unit 1's own record.
    EXPECT_FLOAT_EQ (r.lfo[0].rate, 0.5f);
}

// Pins positions as well as sizes, so reordering a list fails here. The step LFO's 85 ids are 5
// general settings followed by 5 groups of 16 per-step ids: index 5 is the first step's wave and
// index 84 the last step's switch.
TEST (ModulatorIds, ListsHaveTheirSizesAndOrder)
{
    ModRecords r;

    EXPECT_EQ (r.lfo[2].getIds().size(), 11);
    EXPECT_EQ (r.lfo[2].getIds()[5], "mod3_lfo_offst");
    EXPECT_EQ (r.plfo[0].getIds().size(), 20);
    EXPECT_EQ (r.plfo[0].getIds()[8], "mod1_plfo_raterngonoff");
    EXPECT_EQ (r.slfo[3].getIds().size(), 85);
    EXPECT_EQ (r.slfo[3].unitIndex, 3);
    EXPECT_EQ (r.slfo[3].getIds()[5], "mod4_slfo_w1");
    EXPECT_EQ (r.slfo[3].getIds()[84], "mod4_slfo_on16");
    EXPECT_EQ (r.mpe[1].getIds().joinIntoString (","), "mod2_mpenv_frate,mod2_mpenv_srate,mod2_mpenv_sync");
    // The tree's type name counts units from 1 as the ids do, so index 1 gives "mpe2".
    EXPECT_EQ (r.mpe[1].pointsTree.getType().toString(), "mpe2");
    EXPECT_EQ (r.sah[0].getIds().size(), 7);
    EXPECT_EQ (r.units.getIds().joinIntoString (","), "mod_unit1_type,mod_unit2_type,mod_unit3_type,mod_unit4_type,"
                                                 "mod_unit1_onoff,mod_unit2_onoff,mod_unit3_onoff,mod_unit4_onoff");
    EXPECT_EQ (r.macros.getIds().size(), 8);
    EXPECT_EQ (r.macros.getIds()[7], "mod_macro8");
}

// Walks the whole parameter table and compares the owner count of each entry with what its index
// predicts. Outside the range the expected count is 0, so an id of units 2 to 4 appearing in the
// table would fail.
TEST (ModulatorIds, UnitOneAndMacroTableEntriesHaveExactlyOneOwner)
{
    // Table indices 183..335 belong to unit 1 and the macros; the step-LFO wave palette and lock
    // switches are bound by the panel only.
    ModRecords r;
    const ParameterTable table;
    auto owned = 0;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table.getId (i);
        // These ids sit inside the index range but have no record behind them, so they must be
        // excluded before the range decides.
        const auto panelOnly = id == "mod1_slfo_wave" || id.startsWith ("mod1_slfo_lk");
        const auto expected = (i >= 183 && i <= 335 && ! panelOnly) ? 1 : 0;

        EXPECT_EQ (r.countOwners (id), expected) << i << " " << id;
        // Adds the expected count, not the measured one; the check just above ties the two
        // together for each entry.
        owned += expected;
    }

    // ... and nothing of unit 1 is missing from the table.
    const auto unitOneIdCount = r.lfo[0].getIds().size() + r.plfo[0].getIds().size() + r.slfo[0].getIds().size()
                                + r.mpe[0].getIds().size() + r.sah[0].getIds().size() + r.macros.getIds().size() + 2;
    // The 2 in the sum covers unit 1's type and on switch, because the units list holds all four
    // units. The total is 11 + 20 + 85 + 3 + 7 + 8 + 2 = 136, which leaves 17 of the 153 entries
    // in the range to the panel.
    EXPECT_EQ (owned, unitOneIdCount);
}

// Flags are checked on the last unit, so a default applied only to the first would not pass. The
// envelope is the exception: it starts with no new table to report.
TEST (ModulatorDefaults, UnitOneStartsOnAndEveryChangeFlagStartsRaised)
{
    ModRecords r;

    EXPECT_TRUE (r.units.on[0]);
    EXPECT_FALSE (r.units.on[1] || r.units.on[2] || r.units.on[3]);
    EXPECT_TRUE (r.lfo[3].rateChanged && r.plfo[3].weightsChanged && r.plfo[3].rateRangeChanged
                 && r.plfo[3].phaseRangeChanged && r.plfo[3].rateChanged && r.slfo[3].speedChanged
                 && r.slfo[3].stepRatesChanged && r.sah[3].sourceRateChanged && r.sah[3].sampleRateChanged);
    EXPECT_FALSE (r.mpe[3].hasNewTable());
}

// A plain C++ cast from NaN or an out-of-range float to int is undefined behaviour, so the integer
// settings need a defined result. NaN must give 0, and huge values must keep their sign; the exact
// limit is left open.
TEST (ModulatorStores, NonFiniteAndHugeIntegersStaySafe)
{
    ModRecords r;

    r.offerToAll ("mod1_lfo_wave", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (r.lfo[0].wave, 0);
    r.offerToAll ("mod1_slfo_spd", 1.0e30f);
    EXPECT_GT (r.slfo[0].speed, 0);
    r.offerToAll ("mod_unit2_type", -1.0e30f);
    EXPECT_LT (r.units.type[1], 0);
    // NaN compares false with any threshold, so a switch fed with it must read as off.
    r.offerToAll ("mod1_plfo_sync", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (r.plfo[0].sync);
}
} // namespace
