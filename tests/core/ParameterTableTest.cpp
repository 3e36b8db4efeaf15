/*
 * Pins the parameter table to a fixed catalogue: which index holds which id, name, range, step and
 * default. One parameterised test compares selected rows value by value, and the loops after it
 * check rules that hold over the whole table or over a family of parameters whose indices follow a
 * formula. All tests read one shared constant table, so they need no set-up and can run in any
 * order. Inserting or moving an entry shifts the indices behind it and shows up here as failures
 * from that point on.
 */
#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Builds the table on the first call and hands the same one to every test. It is const, so no test
// can alter what another sees.
const ParameterTable& table()
{
    static const ParameterTable instance;
    return instance;
}

struct ExpectedEntry
{
    int index;
    const char* id;
    const char* name;
    // Real units, not normalised ones. A step of 1 means whole numbers and a step of 0 a
    // continuous value; seq_clock, for instance, runs from 0 to 9 in whole steps and starts at 7.
    float start, end, step, def;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpectedEntry. Without it a failing row would be printed as raw bytes instead of, say, "14
// seq_clkmul_moddep2".
void PrintTo (const ExpectedEntry& e, std::ostream* os) { *os << e.index << " " << e.id; }

class ParameterTableEntryTest : public ::testing::TestWithParam<ExpectedEntry> {};

// Runs once for each row of expectedEntries. The checks are EXPECTs, so one run reports every
// field of the row that differs.
TEST_P (ParameterTableEntryTest, MatchesCatalogue)
{
    const auto& e = GetParam();
    const auto range = table().getRange (e.index);

    EXPECT_EQ (table().getId (e.index), juce::String (e.id));
    EXPECT_EQ (table().getName (e.index), juce::String (e.name));
    EXPECT_FLOAT_EQ (range.start, e.start);
    EXPECT_FLOAT_EQ (range.end, e.end);
    EXPECT_FLOAT_EQ (range.interval, e.step);
    EXPECT_FLOAT_EQ (table().getDefault (e.index), e.def);
    // The way back: looking up the id must return the index it was read from. If two entries
    // shared an id, the lookup could give just one of their indices and the other row would fail
    // here.
    EXPECT_EQ (table().indexOf (e.id), e.index);
}

// Every single entry, the first and last member of every family, and first and last companions.
const ExpectedEntry expectedEntries[] = {
    { 0, "seq_mode", "SEQ Mode", 0, 1, 1, 0 },
    { 1, "seq_clock", "SEQ Clock", 0, 9, 1, 7 },
    { 2, "seq_clktype", "SEQ Clock Type", 0, 2, 1, 0 },
    { 3, "seq_clkstrthostsync", "SEQ Start Pos Host Sync", 0, 1, 1, 0 },
    { 4, "seq_midich", "Midi CH", 0, 15, 1, 0 },
    { 5, "seq_dir", "SEQ Dir", 0, 5, 1, 0 },
    { 6, "seq_dir_modsrc1", "SEQ Dir ModS1", 0, 12, 1, 0 },
    { 7, "seq_dir_modsrc2", "SEQ Dir ModS2", 0, 12, 1, 0 },
    { 8, "seq_dir_moddep1", "SEQ Dir ModD1", -1, 1, 0, 0 },
    { 9, "seq_dir_moddep2", "SEQ Dir ModD2", -1, 1, 0, 0 },
    { 10, "seq_clkmul", "SEQ Clock Mul", 0, 1, 0, 0.5f },
    { 14, "seq_clkmul_moddep2", "SEQ Clock Mul ModD2", -1, 1, 0, 0 },
    { 15, "seq_shuffle", "SEQ Shuffle", 0, 1, 0, 0.5f },
    { 20, "seq_strt", "SEQ Start", 0, 15, 1, 0 },
    { 25, "seq_size", "SEQ Size", 0, 15, 1, 15 },
    { 30, "seq_velo", "SEQ Velo", 0, 1, 0, 0.5f },
    { 35, "seq_gate", "SEQ Gate", 0, 1, 0, 0.5f },
    { 40, "seq_acc", "SEQ Acc", 0, 1, 0, 0.5f },
    { 45, "seq_reset", "SEQ Reset", 0, 1024, 1, 0 },
    { 50, "darkseq_dir1", "DarkSEQ Dir1", 0, 2, 1, 0 },
    { 51, "darkseq_dir1_modsrc1", "DarkSeq Dir1 ModS1", 0, 12, 1, 0 },
    { 55, "darkseq_dir2", "DarkSEQ Dir2", 0, 2, 1, 0 },
    { 56, "darkseq_dir2_modsrc1", "DarkSeq Dir2 ModS1", 0, 12, 1, 0 },
    { 60, "darkseq_oct1", "DarkSEQ Oct1", 0, 2, 1, 1 },
    { 65, "darkseq_oct2", "DarkSEQ Oct2", 0, 2, 1, 1 },
    { 69, "darkseq_oct2_moddep2", "DarkSeq Oct2 ModD2", -1, 1, 0, 0 },
    { 70, "darkseq_knobrng", "DarkSEQ Knob RNG", 0, 4, 1, 0 },
    { 71, "darkseq_knobrng_modsrc1", "DarkSEQ Knob RNG ModS1", 0, 12, 1, 0 },
    { 74, "darkseq_knobrng_moddep2", "DarkSEQ Knob RNG ModD2", -1, 1, 0, 0 },
    { 75, "seqctrl_velo_globalstep", "Velo Global/Step", 0, 1, 1, 0 },
    { 76, "seqctrl_gate_globalstep", "Gate Global/Step", 0, 1, 1, 0 },
    { 77, "seq_pshift", "Pitch Shift", -24, 24, 1, 0 },
    { 81, "seq_pshift_moddep2", "Pitch Shift ModD2", -1, 1, 0, 0 },
    { 82, "hexa_pitch1", "Hexa Pitch0", 0, 12, 1, 0 },
    { 88, "hexa_pitch7", "Hexa Pitch6", 0, 12, 1, 0 },
    { 89, "hexa_pitch1_modsrc1", "Hexa Pitch0 ModS1", 0, 12, 1, 0 },
    { 90, "hexa_pitch1_modsrc2", "Hexa Pitch0 ModS2", 0, 12, 1, 0 },
    { 91, "hexa_pitch1_moddep1", "Hexa Pitch0 ModD1", -1, 1, 0, 0 },
    { 93, "hexa_pitch2_modsrc1", "Hexa Pitch1 ModS1", 0, 12, 1, 0 },
    { 116, "hexa_pitch7_moddep2", "Hexa Pitch6 ModD2", -1, 1, 0, 0 },
    { 117, "hexa_stepact1", "Hexa Step Act1", 0, 1, 0, 1 },
    { 118, "hexa_stepact2", "Hexa Step Act2", 0, 1, 0, 0 },
    { 121, "hexa_stepact5", "Hexa Step Act5", 0, 1, 0, 0 },
    { 122, "hexa_stepact1_modsrc1", "Hexa Step Act1 ModS1", 0, 12, 1, 0 },
    { 123, "hexa_stepact1_moddep1", "Hexa Step Act1 ModD1", -1, 1, 0, 0 },
    { 131, "hexa_stepact5_moddep1", "Hexa Step Act5 ModD1", -1, 1, 0, 0 },
    { 132, "hexa_centerstepact1", "Hexa Center Step Act1", 0, 1, 0, 0 },
    { 133, "hexa_centerstepact2", "Hexa Center Step Act2", 0, 1, 0, 1 },
    { 138, "hexa_centerstepact7", "Hexa Center Step Act7", 0, 1, 0, 0 },
    { 139, "hexa_centerstepact1_modsrc1", "Hexa Center Step Act1 ModS1", 0, 12, 1, 0 },
    { 152, "hexa_centerstepact7_moddep1", "Hexa Center Step Act7 ModD1", -1, 1, 0, 0 },
    { 153, "hexa_stepoct1", "Hexa Step Oct1", 0, 1, 0, 0 },
    { 155, "hexa_stepoct3", "Hexa Step Oct3", 0, 1, 0, 1 },
    { 157, "hexa_stepoct5", "Hexa Step Oct5", 0, 1, 0, 0 },
    { 158, "hexa_stepoct1_modsrc1", "Hexa Step Oct1 ModS1", 0, 12, 1, 0 },
    { 167, "hexa_stepoct5_moddep1", "Hexa Step Oct5 ModD1", -1, 1, 0, 0 },
    { 168, "hexa_trigprob", "Hexa Trig Prob", 0, 1, 0, 1 },
    { 173, "hexa_slurprob", "Hexa Slur Prob", 0, 1, 0, 0 },
    { 178, "hexa_accprob", "Hexa Acc Prob", 0, 1, 0, 0 },
    { 182, "hexa_accprob_moddep2", "Hexa Acc Prob ModD2", -1, 1, 0, 0 },
    { 183, "mod_unit1_onoff", "Mod Unit1 OnOff", 0, 1, 1, 1 },
    { 184, "mod_unit1_type", "Mod Unit1 Type", 0, 4, 1, 0 },
    { 185, "mod1_lfo_wave", "Mod1 LFO Wave", 0, 7, 1, 0 },
    { 186, "mod1_lfo_rate", "Mod1 LFO Rate", 0, 1, 0, 0.5f },
    { 187, "mod1_lfo_ph", "Mod1 LFO Phase", 0, 1, 0, 0 },
    { 188, "mod1_lfo_offst", "Mod1 LFO Offset", 0, 1, 0, 0.5f },
    { 189, "mod1_lfo_jit", "Mod1 LFO Jitter", 0, 1, 0, 0 },
    { 190, "mod1_lfo_sync", "Mod1 LFO Sync", 0, 1, 1, 0 },
    { 191, "mod1_lfo_inv", "Mod1 LFO Inv", 0, 1, 1, 0 },
    { 192, "mod1_lfo_squ", "Mod1 LFO Square", 0, 1, 1, 0 },
    { 193, "mod1_lfo_sat", "Mod1 LFO Saturate", 0, 1, 1, 0 },
    { 194, "mod1_lfo_wid", "Mod1 LFO Width", 0, 1, 0, 1 },
    { 195, "mod1_lfo_smth", "Mod1 LFO Smth", 0, 1, 0, 0 },
    { 196, "mod1_plfo_wp1", "Mod1 PLFO Prob1", 0, 1, 0, 0.5f },
    { 203, "mod1_plfo_wp8", "Mod1 PLFO Prob8", 0, 1, 0, 0.5f },
    { 204, "mod1_plfo_raterngonoff", "Mod1 PLFO RRng", 0, 1, 1, 0 },
    { 205, "mod1_plfo_raterngmin", "Mod1 PLFO RRngMin", 0, 1, 0, 0 },
    { 206, "mod1_plfo_raterngmax", "Mod1 PLFO RRngMax", 0, 1, 0, 1 },
    { 207, "mod1_plfo_phrngonoff", "Mod1 PLFO PRng", 0, 1, 1, 0 },
    { 208, "mod1_plfo_phrngmin", "Mod1 PLFO PRngMin", 0, 1, 0, 0 },
    { 209, "mod1_plfo_phrngmax", "Mod1 PLFO PRngMax", 0, 1, 0, 1 },
    { 210, "mod1_plfo_rate", "Mod1 PLFO Rate", 0, 1, 0, 0.5f },
    { 211, "mod1_plfo_sync", "Mod1 PLFO Sync", 0, 1, 1, 0 },
    { 212, "mod1_plfo_ph", "Mod1 PLFO Phase", 0, 1, 0, 0 },
    { 213, "mod1_plfo_phinv", "Mod1 PLFO PhaseInv", 0, 1, 1, 0 },
    { 214, "mod1_plfo_sat", "Mod1 PLFO Saturetion", 0, 1, 1, 0 },
    { 215, "mod1_plfo_squ", "Mod1 PLFO Square", 0, 1, 1, 0 },
    { 216, "mod1_slfo_wave", "Mod1 SLFO Wave", 0, 13, 1, 13 },
    { 217, "mod1_slfo_spd", "Mod1 SLFO Spd", 0, 24, 1, 9 },
    { 218, "mod1_slfo_start", "Mod1 SLFO Start", 0, 15, 1, 0 },
    { 219, "mod1_slfo_size", "Mod1 SLFO Size", 0, 15, 1, 15 },
    { 220, "mod1_slfo_swg", "Mod1 SLFO Swg", 0, 1, 0, 0.5f },
    { 221, "mod1_slfo_stepratemode", "Mod1 SLFO StepRate Mode", 0, 1, 1, 0 },
    { 222, "mod1_slfo_w1", "Mod1 SLFO Wave1", 0, 12, 1, 12 },
    { 237, "mod1_slfo_w16", "Mod1 SLFO Wave16", 0, 12, 1, 12 },
    { 238, "mod1_slfo_vl1", "Mod1 SLFO Val1", 0, 1, 0, 0 },
    { 253, "mod1_slfo_vl16", "Mod1 SLFO Val16", 0, 1, 0, 0 },
    { 254, "mod1_slfo_lk1", "Mod1 SLFO Lock1", 0, 1, 1, 0 },
    { 269, "mod1_slfo_lk16", "Mod1 SLFO Lock16", 0, 1, 1, 0 },
    { 270, "mod1_slfo_on1", "Mod1 SLFO OnOff1", 0, 1, 1, 1 },
    { 285, "mod1_slfo_on16", "Mod1 SLFO OnOff16", 0, 1, 1, 1 },
    { 286, "mod1_slfo_m1_r1", "Mod1 SLFO Mode1 Rate1", 0, 25, 1, 0 },
    { 301, "mod1_slfo_m1_r16", "Mod1 SLFO Mode1 Rate16", 0, 25, 1, 0 },
    { 302, "mod1_slfo_m2_r1", "Mod1 SLFO Mode2 Rate1", 0, 1, 0, 0.5f },
    { 317, "mod1_slfo_m2_r16", "Mod1 SLFO Mode2 Rate16", 0, 1, 0, 0.5f },
    { 318, "mod1_mpenv_frate", "Mod1 MPEnv Rate", 0, 1, 0, 0.5f },
    { 319, "mod1_mpenv_srate", "Mod1 MPEnv SyncRate", 0, 27, 1, 12 },
    { 320, "mod1_mpenv_sync", "Mod1 MPEnv Sync", 0, 1, 1, 0 },
    { 321, "mod1_sah_srcwave", "Mod1 S&H Wave", 0, 4, 1, 4 },
    { 322, "mod1_sah_srcrate", "Mod1 S&H Src Rate", 0, 1, 0, 0.5f },
    { 323, "mod1_sah_srcsync", "Mod1 S&H Src Sync", 0, 1, 1, 0 },
    { 324, "mod1_sah_srcph", "Mod1 S&H Src Ph", 0, 1, 0, 0 },
    { 325, "mod1_sah_dstrate", "Mod1 S&H SmplRate", 0, 1, 0, 0.5f },
    { 326, "mod1_sah_dstsync", "Mod1 S&H Smpl Sync", 0, 1, 1, 0 },
    { 327, "mod1_sah_smth", "Mod1 S&H Smooth", 0, 1, 0, 0 },
    { 328, "mod_macro1", "Macro1", 0, 1, 0, 0 },
    { 331, "mod_macro4", "Macro4", 0, 1, 0, 0 },
    { 332, "mod_macro5", "Macro5", 0, 1, 1, 0 },
    { 335, "mod_macro8", "Macro8", 0, 1, 1, 0 },
    { 336, "snapshot_snap", "Snapshot", 0, 11, 1, 0 },
    { 337, "snapshot_snapmidi", "Snapshot MidiCtrl", 0, 1, 1, 0 },
    { 338, "snapshot_chainer_onoff", "Snapshot Chainer On/Off", 0, 1, 1, 0 },
    { 339, "snapshot_chainer_size", "Snapshot Chainer Size", 0, 15, 1, 3 },
    { 340, "snapshot_chainer_stepinc", "Snapshot Chainer StepInc", 0, 4, 1, 2 },
    { 341, "snapshot_chainer_step1", "Snapshot Chainer Step1", 0, 15, 1, 0 },
    { 356, "snapshot_chainer_step16", "Snapshot Chainer Step16", 0, 15, 1, 0 },
    { 357, "miditrig_onoff", "Midi Trigger On/Off", 0, 1, 1, 0 },
    { 358, "miditrig_mode", "Midi Trigger Mode", 0, 2, 1, 0 },
    { 359, "fx_oct_onoff", "FX Oct OnOff", 0, 1, 1, 1 },
    { 360, "fx_oct", "FX Oct", -2, 2, 1, 0 },
    { 361, "fx_oct_modsrc1", "FX Oct ModS1", 0, 12, 1, 0 },
    { 364, "fx_oct_moddep2", "FX Oct ModD2", -1, 1, 0, 0 },
    { 365, "fx_tp_onoff", "FX TP OnOff", 0, 1, 1, 1 },
    { 366, "fx_tp_midictrl", "FX TP Midi Ctrl", 0, 1, 1, 0 },
    { 367, "fx_tp", "FX TP", -12, 12, 1, 0 },
    { 371, "fx_tp_moddep2", "FX TP ModD2", -1, 1, 0, 0 },
    { 372, "fx_scale_onoff", "FX Scale OnOff", 0, 1, 1, 1 },
    { 373, "fx_scale_root", "FX Scale Root", 0, 11, 1, 0 },
    { 374, "fx_scale_root_modsrc1", "FX Scale Root ModS1", 0, 12, 1, 0 },
    { 377, "fx_scale_root_moddep2", "FX Scale Root ModD2", -1, 1, 0, 0 },
    { 378, "fx_scale_rootshft", "FX Scale Root Shift", 0, 1, 1, 0 },
    { 379, "rnd_button1", "Randomize Button1", 0, 1, 1, 0 },
    { 388, "rnd_button10", "Randomize Button10", 0, 1, 1, 0 },
    { 389, "record_leng", "Record Leng", 0, 128, 1, 0 },
};

// Each row becomes a test of its own, numbered by its place in the array and not by its parameter
// index. The two part ways as soon as the rows skip an index: the test ending in /11 checks
// parameter 14, since the rows go from 10 straight to 14. The printed index and id tell which
// parameter failed.
INSTANTIATE_TEST_SUITE_P (Catalogue, ParameterTableEntryTest, ::testing::ValuesIn (expectedEntries));

TEST (ParameterTable, HoldsExactlyTheDeclaredNumberOfUniqueIds)
{
    // A change of the count stops the build here, so that the catalogue above and the fixed
    // indices in the tests below are looked at together with it. The last valid index is 389.
    static_assert (ParameterTable::numParameters == 390);

    std::set<std::string> seen;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table().getId (i);
        EXPECT_TRUE (id.isNotEmpty()) << i;
        EXPECT_TRUE (table().getName (i).isNotEmpty()) << i;
        // insert() returns false in second when the id is already in the set, so the message names
        // the repeated id at its second place. The loop goes on and finds further repeats in the
        // same run.
        EXPECT_TRUE (seen.insert (id.toStdString()).second) << "duplicate id " << id;
    }

    // 390 inserts leave 390 ids only if none was repeated.
    EXPECT_EQ ((int) seen.size(), 390);
}

TEST (ParameterTable, EveryRangeIsLinearWithWholeOrContinuousSteps)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto range = table().getRange (i);
        const auto def = table().getDefault (i);

        // Exact comparison is fine here, since 0 and 1 have exact float values. An interval of 0
        // means that the range does not snap.
        EXPECT_TRUE (range.interval == 0.0f || range.interval == 1.0f) << table().getId (i);
        // A skew of 1 keeps the normalised value proportional to the real one: on a range of 0 to
        // 9, the value 5 is 5/9. The delivery tests send exactly that fraction to seq_clock and
        // expect 5 back.
        EXPECT_EQ (range.skew, 1.0f) << table().getId (i);
        EXPECT_FALSE (range.symmetricSkew) << table().getId (i);
        // Strictly less, because normalising divides by end - start, and an empty range would
        // divide by zero.
        EXPECT_LT (range.start, range.end) << table().getId (i);
        // Both ends are allowed as defaults: seq_size starts at 15, the top of its range.
        EXPECT_GE (def, range.start) << table().getId (i);
        EXPECT_LE (def, range.end) << table().getId (i);
        EXPECT_TRUE (table().isAutomatable (i)) << table().getId (i);
    }
}

// Companions are the modulation source and depth entries that belong to another parameter. They
// are recognised by their id alone, so a new one is covered without a change here as long as its
// id contains _modsrc or _moddep.
TEST (ParameterTable, EveryCompanionMatchesItsKindAndFollowsItsParameter)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto id = table().getId (i);
        const bool isSource = id.contains ("_modsrc");
        const bool isDepth = id.contains ("_moddep");

        // Ordinary parameters have no owner to look for.
        if (! isSource && ! isDepth)
            continue;

        const auto range = table().getRange (i);
        // A source is a whole number from 0 to 12, a depth a continuous value from -1 to 1. Both
        // start at 0, which for a depth is the middle of its range.
        EXPECT_FLOAT_EQ (range.start, isSource ? 0.0f : -1.0f) << id;
        EXPECT_FLOAT_EQ (range.end, isSource ? 12.0f : 1.0f) << id;
        EXPECT_FLOAT_EQ (range.interval, isSource ? 1.0f : 0.0f) << id;
        EXPECT_FLOAT_EQ (table().getDefault (i), 0.0f) << id;

        // Cuts the id before its last "_mod" and leaves that part out: hexa_pitch1_modsrc1 gives
        // hexa_pitch1. The search is case-sensitive.
        const auto owner = id.upToLastOccurrenceOf ("_mod", false, false);
        // Needed beside the next check: a missing owner gives -1, which is less than any index and
        // would pass there unnoticed.
        EXPECT_GE (table().indexOf (owner), 0) << id;
        // Following means a higher index, not the next one: hexa_pitch7 is at 88 and its last
        // companion at 116.
        EXPECT_LT (table().indexOf (owner), i) << id;
    }
}

// Pins the index arithmetic for the seven cells: the pitches sit together at 82 to 88, then come
// four companions per cell from 89 on, in the order source 1, source 2, depth 1, depth 2. Code
// that computes an index as 89 + 4 * cell depends on this layout.
TEST (ParameterTable, HexaPitchCompanionsSitWhereTheHexaFillAddressesThem)
{
    for (int cell = 0; cell < 7; ++cell)
    {
        // Ids count from 1 but names from 0, so cell 0 is hexa_pitch1 with the name "Hexa Pitch0".
        // Both spellings have to stay as they are.
        const auto id = "hexa_pitch" + juce::String (cell + 1);
        const auto name = "Hexa Pitch" + juce::String (cell);

        EXPECT_EQ (table().getId (82 + cell), id);
        EXPECT_EQ (table().getId (89 + 4 * cell), id + "_modsrc1");
        EXPECT_EQ (table().getName (89 + 4 * cell), name + " ModS1");
        EXPECT_EQ (table().getName (90 + 4 * cell), name + " ModS2");
        EXPECT_EQ (table().getName (91 + 4 * cell), name + " ModD1");
        // For the last cell this is 92 + 4 * 6 = 116, the end of the block; hexa_stepact1 follows
        // at 117.
        EXPECT_EQ (table().getId (92 + 4 * cell), id + "_moddep2");
    }
}

// These families have one modulation slot per member, so two companions each instead of the four
// of the pitches. The source and depth of a member stand side by side, after all members of the
// family.
TEST (ParameterTable, OneSlotFamiliesCarrySourceThenDepthPerMember)
{
    struct Family { const char* idBase; const char* nameBase; int firstMember, count, firstCompanion; };

    // The three families join without gaps: members 117 to 121 with companions to 131, members 132
    // to 138 with companions to 152, members 153 to 157 with companions to 167.
    for (const auto& f : { Family { "hexa_stepact", "Hexa Step Act", 117, 5, 122 },
                           Family { "hexa_centerstepact", "Hexa Center Step Act", 132, 7, 139 },
                           Family { "hexa_stepoct", "Hexa Step Oct", 153, 5, 158 } })
    {
        for (int n = 1; n <= f.count; ++n)
        {
            // The String around n makes this a concatenation; a plain int added to the const char*
            // would move the pointer instead.
            const auto id = f.idBase + juce::String (n);
            const auto name = f.nameBase + juce::String (n);
            // Two entries per member, with n counting from 1: hexa_stepact5 has its source at 122
            // + 2 * 4 = 130 and its depth at 131.
            const int src = f.firstCompanion + 2 * (n - 1);

            EXPECT_EQ (table().getId (f.firstMember + n - 1), id);
            EXPECT_EQ (table().getId (src), id + "_modsrc1");
            EXPECT_EQ (table().getName (src), name + " ModS1");
            EXPECT_EQ (table().getId (src + 1), id + "_moddep1");
            EXPECT_EQ (table().getName (src + 1), name + " ModD1");
            // -1 is the answer for an unknown id, so this proves that no second slot exists.
            EXPECT_EQ (table().indexOf (id + "_modsrc2"), -1);
        }
    }
}

TEST (ParameterTable, EffectParametersOccupyTheirBlock)
{
    // Both ends belong to the block: fx_oct_onoff is at 359 and fx_scale_rootshft at 378, twenty
    // entries in all.
    for (int i = 359; i <= 378; ++i)
        EXPECT_TRUE (table().getId (i).startsWith ("fx_")) << i;

    // The neighbours on either side, miditrig_mode and rnd_button1, show that the block neither
    // starts earlier nor runs on.
    EXPECT_FALSE (table().getId (358).startsWith ("fx_"));
    EXPECT_FALSE (table().getId (379).startsWith ("fx_"));
}

TEST (ParameterTable, UnknownIdIsNotFound)
{
    EXPECT_EQ (table().indexOf ("no_such_param"), -1);
    // An empty id is a valid question and gets the same answer as an unknown one.
    EXPECT_EQ (table().indexOf ({}), -1);
    // Lookup is case-sensitive: seq_mode exists at index 0, its upper-case form does not.
    EXPECT_EQ (table().indexOf ("SEQ_MODE"), -1);
    // Starting with a real id, here seq_clkmul, is not enough: the whole text has to match.
    EXPECT_EQ (table().indexOf ("seq_clkmul_modactivestate"), -1);
}
} // namespace
