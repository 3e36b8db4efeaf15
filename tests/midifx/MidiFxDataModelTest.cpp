/*
 * Checks the data models that hold the effect parameters: which model owns an id, what a stored
 * value turns into, and what ends up in the state tree. A change is offered by id and value, the
 * owner converts it and stores it in an atomic field, and source or depth changes also update a
 * flag that tells whether modulation is active. The trees are brought up to date only by
 * writeToTree(), so tests call that before reading them. Models need initialise() before they know
 * their ids or have a valid tree. Most tests are tables of cases, each run on a fresh set of
 * models.
 */
#include "midifx/MidiFxCcData.h"
#include "midifx/MidiFxHarmonizerData.h"
#include "midifx/MidiFxMidiCtrlData.h"
#include "midifx/MidiFxNoteChanceData.h"
#include "midifx/MidiFxNoteEchoData.h"
#include "midifx/MidiFxOctData.h"
#include "midifx/MidiFxScaleData.h"
#include "midifx/MidiFxTranspData.h"
#include "midifx/MidiFxVeloData.h"
#include "midifx/MidiRecData.h"

#include "core/ParameterTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
/** The ten data models as the processor holds them, initialised, in dispatch order. */
struct Models
{
    MidiFxOctData oct;
    MidiFxHarmonizerData harm;
    MidiFxCcData cc;
    MidiFxMidiCtrlData midiCtrl;
    MidiFxNoteChanceData chance;
    MidiFxNoteEchoData echo;
    MidiFxScaleData scale { juce::ValueTree ("scale") };
    MidiFxTranspData tp;
    MidiFxVeloData velo;
    MidiRecData rec;

    // These pointers lead to the members above in the same object, so a Models has to stay where
    // it was built. The first entry also serves as the fallback model in the tree test.
    std::vector<MidiFxDataModelBase*> all { &oct, &harm, &cc, &midiCtrl, &chance, &echo, &scale, &tp, &velo, &rec };

    Models()
    {
        // Until this call a model has an empty id list and an invalid tree, so it would refuse its
        // own parameters.
        for (auto* m : all)
            m->initialise();
    }

    int countOwners (const juce::String& id) const
    {
        // This looks at the published id lists, while offerToAll() tries the setters. Using both
        // on one id reveals an id that is listed but not handled, or handled but not listed.
        auto n = 0;
        for (auto* m : all)
            n += m->getParameterIds().contains (id) ? 1 : 0;
        return n;
    }

    /** Offers the change to every model (not stopping at the first taker) and counts the takers. */
    int offerToAll (const juce::String& id, float value)
    {
        // A result of 1 is the healthy case. 0 means that nobody knows the id, and 2 that two
        // models store the same change, where the one later in the list would be missed if the
        // search stopped at the first taker.
        auto n = 0;
        for (auto* m : all)
            n += m->setParameterIfOwned (id, value) ? 1 : 0;
        return n;
    }

    /** Everything the models store, as text, for "nothing changed" checks. */
    juce::String snapshot()
    {
        juce::String s;

        for (auto* m : all)
        {
            // Values live in the atomic fields until they are written, so without this step the
            // text would show the tree's old state and miss a change.
            m->writeToTree();
            // The power switch is added by hand because the trees do not hold it. An invalid tree
            // contributes an empty text.
            s << (m->stateTree.isValid() ? m->stateTree.toXmlString() : juce::String()) << (int) m->on.load();
        }

        // These fields are added beside the trees: modulation flags, the transpose unit's
        // controller switch and base note, and the recorder length. The numbers run together
        // without separators, so the text is good for comparing two snapshots but not for reading
        // single values out of it.
        s << (int) oct.modActive << (int) tp.modActive << (int) tp.midiCtrl << tp.baseNote.load() << (int) scale.modActive
          << rec.recordLength.load() << (int) velo.rnd.modActive << (int) chance.ch.modActive << (int) midiCtrl.pb.modActive;
        return s;
    }
};

//==============================================================================
struct FieldCase
{
    const char* id;
    float value;
    // Returns float whatever the field's own type is, so switches, whole numbers and continuous
    // values share one comparison.
    std::function<float (const Models&)> read;
    float expected;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo (const FieldCase& c, std::ostream* os) { *os << c.id << " <- " << c.value; }

class MidiFxFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P (MidiFxFieldTest, OneModelOwnsTheIdAndStoresIt)
{
    const auto& c = GetParam();
    Models m;

    // ASSERT stops a case with a misspelt id here, before a default value could match the expected
    // one by chance.
    ASSERT_EQ (m.countOwners (c.id), 1);
    EXPECT_EQ (m.offerToAll (c.id, c.value), 1);
    EXPECT_NEAR (c.read (m), c.expected, 1.0e-6f);
}

// The lambda captures nothing and reads the atomic field at the time of the check, after the
// change was stored. The macro is removed again after the table, so the short name does not leak
// into later code.
#define FIELD(expr) [] (const Models& m) { return (float) (m.expr).load(); }

INSTANTIATE_TEST_SUITE_P (
    Models, MidiFxFieldTest,
    ::testing::Values (
        // Power switches: 0.5 is off
        FieldCase { "fx_oct_onoff", 0.5f, FIELD (oct.on), 0.0f },
        FieldCase { "fx_oct_onoff", 0.51f, FIELD (oct.on), 1.0f },
        FieldCase { "fx_harm_onoff", 0.0f, FIELD (harm.on), 0.0f },
        FieldCase { "fx_ccctrl_onoff", 0.2f, FIELD (cc.on), 0.0f },
        FieldCase { "fx_midictrl_onoff", 0.0f, FIELD (midiCtrl.on), 0.0f },
        FieldCase { "fx_chance_onoff", 0.0f, FIELD (chance.on), 0.0f },
        FieldCase { "fx_necho_onoff", 0.0f, FIELD (echo.on), 0.0f },
        FieldCase { "fx_scale_onoff", 0.0f, FIELD (scale.on), 0.0f },
        FieldCase { "fx_tp_onoff", 0.0f, FIELD (tp.on), 0.0f },
        FieldCase { "fx_vel_onoff", 0.0f, FIELD (velo.on), 0.0f },
        // Octave, transpose, scale: values as they come, sources truncated
        FieldCase { "fx_oct", -2.0f, FIELD (oct.amount), -2.0f },
        FieldCase { "fx_oct_modsrc1", 2.9f, FIELD (oct.modSource1), 2.0f },
        FieldCase { "fx_oct_modsrc2", 12.0f, FIELD (oct.modSource2), 12.0f },
        FieldCase { "fx_oct_moddep1", -0.4f, FIELD (oct.modDepth1), -0.4f },
        FieldCase { "fx_oct_moddep2", 0.7f, FIELD (oct.modDepth2), 0.7f },
        FieldCase { "fx_tp", 7.0f, FIELD (tp.amount), 7.0f },
        FieldCase { "fx_tp_modsrc2", 5.5f, FIELD (tp.modSource2), 5.0f },
        FieldCase { "fx_tp_moddep1", 0.25f, FIELD (tp.modDepth1), 0.25f },
        FieldCase { "fx_tp_midictrl", 1.0f, FIELD (tp.midiCtrl), 1.0f },
        FieldCase { "fx_scale_root", 11.0f, FIELD (scale.root), 11.0f },
        FieldCase { "fx_scale_root_modsrc1", 4.0f, FIELD (scale.modSource1), 4.0f },
        FieldCase { "fx_scale_root_moddep2", -1.0f, FIELD (scale.modDepth2), -1.0f },
        FieldCase { "fx_scale_rootshft", 0.6f, FIELD (scale.rootShift), 1.0f },
        // Harmonizer: ten ids per voice, source and depth interleaved
        FieldCase { "fx_harm_pshift3", 2.7f, FIELD (harm.pshift[2].value), 2.7f },
        FieldCase { "fx_harm_pshift1_modsrc1", 3.2f, FIELD (harm.pshift[0].source[0]), 3.0f },
        FieldCase { "fx_harm_pshift1_moddep1", 0.1f, FIELD (harm.pshift[0].depth[0]), 0.1f },
        FieldCase { "fx_harm_pshift6_modsrc2", 5.0f, FIELD (harm.pshift[5].source[1]), 5.0f },
        FieldCase { "fx_harm_pshift6_moddep2", -0.3f, FIELD (harm.pshift[5].depth[1]), -0.3f },
        FieldCase { "fx_harm_vel1", 2.0f, FIELD (harm.vel[0].value), 2.0f },
        FieldCase { "fx_harm_vel4_moddep1", -0.5f, FIELD (harm.vel[3].depth[0]), -0.5f },
        FieldCase { "fx_harm_vel6_modsrc2", 9.9f, FIELD (harm.vel[5].source[1]), 9.0f },
        // Velocity
        FieldCase { "fx_vel_rnd", 0.4f, FIELD (velo.rnd.value), 0.4f },
        FieldCase { "fx_vel_rnd_moddep1", 0.2f, FIELD (velo.rnd.depth[0]), 0.2f },
        FieldCase { "fx_vel_rnghi", 0.8f, FIELD (velo.rngHi.value), 0.8f },
        FieldCase { "fx_vel_rnghi_modsrc1", 1.0f, FIELD (velo.rngHi.source[0]), 1.0f },
        FieldCase { "fx_vel_rnglo_modsrc2", 3.5f, FIELD (velo.rngLo.source[1]), 3.0f },
        FieldCase { "fx_vel_rnglo_moddep2", -0.6f, FIELD (velo.rngLo.depth[1]), -0.6f },
        // Note chance
        FieldCase { "fx_chance_ch", 0.25f, FIELD (chance.ch.value), 0.25f },
        FieldCase { "fx_chance_tarhi_modsrc2", 7.0f, FIELD (chance.tarHi.source[1]), 7.0f },
        FieldCase { "fx_chance_tarlo", 0.5f, FIELD (chance.tarLo.value), 0.5f },
        FieldCase { "fx_chance_tarlo_moddep2", 0.9f, FIELD (chance.tarLo.depth[1]), 0.9f },
        FieldCase { "fx_chance_tarkey1", 0.2f, FIELD (chance.tarKey[0]), 0.0f },
        FieldCase { "fx_chance_tarkey12", 0.0f, FIELD (chance.tarKey[11]), 0.0f },
        // Note echo: one slot per value, the delay's source spelled "delayt"
        FieldCase { "fx_necho_delay_stime", 3.0f, FIELD (echo.stime), 3.0f },
        FieldCase { "fx_necho_delayt_modsrc1", 4.2f, FIELD (echo.stimeSource), 4.0f },
        FieldCase { "fx_necho_delay_moddep1", 0.3f, FIELD (echo.stimeDepth), 0.3f },
        FieldCase { "fx_necho_offset", 0.5f, FIELD (echo.offset), 0.5f },
        FieldCase { "fx_necho_offset_modsrc1", 2.0f, FIELD (echo.offsetSource), 2.0f },
        FieldCase { "fx_necho_repeat", 7.0f, FIELD (echo.repeat), 7.0f },
        FieldCase { "fx_necho_repeat_moddep1", -0.2f, FIELD (echo.repeatDepth), -0.2f },
        FieldCase { "fx_necho_pitch", 12.0f, FIELD (echo.pitch), 12.0f },
        FieldCase { "fx_necho_pitch_modsrc1", 1.0f, FIELD (echo.pitchSource), 1.0f },
        FieldCase { "fx_necho_stepvel5", 0.6f, FIELD (echo.stepVel[4]), 0.6f },
        FieldCase { "fx_necho_steponoff8", 0.0f, FIELD (echo.stepOn[7]), 0.0f },
        FieldCase { "fx_necho_stepshift1", 1.0f, FIELD (echo.stepShift[0]), 1.0f },
        FieldCase { "fx_necho_delay_ftime", 0.35f, FIELD (echo.ftime), 0.35f },
        FieldCase { "fx_necho_delay_sync", 0.5f, FIELD (echo.sync), 0.0f },
        // MIDI controller
        FieldCase { "fx_midictrl_mw", 0.3f, FIELD (midiCtrl.mw.value), 0.3f },
        FieldCase { "fx_midictrl_mw_moddep2", 0.4f, FIELD (midiCtrl.mw.depth[1]), 0.4f },
        FieldCase { "fx_midictrl_mwmin", 0.2f, FIELD (midiCtrl.mwMin), 0.2f },
        FieldCase { "fx_midictrl_mwmax", 0.5f, FIELD (midiCtrl.mwMax), 0.5f },
        FieldCase { "fx_midictrl_at", 0.6f, FIELD (midiCtrl.at.value), 0.6f },
        FieldCase { "fx_midictrl_at_modsrc1", 6.0f, FIELD (midiCtrl.at.source[0]), 6.0f },
        FieldCase { "fx_midictrl_atmin", 0.1f, FIELD (midiCtrl.atMin), 0.1f },
        FieldCase { "fx_midictrl_atmax", 0.9f, FIELD (midiCtrl.atMax), 0.9f },
        FieldCase { "fx_midictrl_pb", -1.0f, FIELD (midiCtrl.pb.value), -1.0f },
        FieldCase { "fx_midictrl_pb_modsrc2", 12.0f, FIELD (midiCtrl.pb.source[1]), 12.0f },
        FieldCase { "fx_midictrl_pbmax", 0.5f, FIELD (midiCtrl.pbMax), 0.5f },
        // CC: eight ids per slot
        FieldCase { "fx_ccctrl_target1", 1.0f, FIELD (cc.slots[0].target), 1.0f },
        FieldCase { "fx_ccctrl_target8", 128.0f, FIELD (cc.slots[7].target), 128.0f },
        FieldCase { "fx_ccctrl_val1", 0.75f, FIELD (cc.slots[0].val.value), 0.75f },
        FieldCase { "fx_ccctrl_val3_modsrc2", 2.0f, FIELD (cc.slots[2].val.source[1]), 2.0f },
        FieldCase { "fx_ccctrl_val3max", 0.9f, FIELD (cc.slots[2].max), 0.9f },
        FieldCase { "fx_ccctrl_val3min", 0.1f, FIELD (cc.slots[2].min), 0.1f },
        FieldCase { "fx_ccctrl_val8_moddep2", -0.8f, FIELD (cc.slots[7].val.depth[1]), -0.8f },
        // Recorder
        FieldCase { "record_leng", 16.8f, FIELD (rec.recordLength), 16.0f }));

#undef FIELD

//==============================================================================
struct ModActiveCase
{
    const char* name;
    // Applied in this order, and an id may appear twice: "DepthBackToZero" sets a depth of 0.5 and
    // then 0 to see the flag fall again.
    std::vector<std::pair<const char*, float>> changes;
    std::function<bool (const Models&)> flag;
    bool expected;
};

void PrintTo (const ModActiveCase& c, std::ostream* os) { *os << c.name; }

class MidiFxModActiveTest : public ::testing::TestWithParam<ModActiveCase> {};

TEST_P (MidiFxModActiveTest, FlagFollowsTheSlots)
{
    const auto& c = GetParam();
    Models m;

    // A change that no model takes would leave the flag false, and a case expecting false would
    // pass without testing anything. The ASSERT rules that out.
    for (const auto& [id, value] : c.changes)
        ASSERT_EQ (m.offerToAll (id, value), 1) << id;

    EXPECT_EQ (c.flag (m), c.expected);
}

#define FLAG(expr) [] (const Models& m) { return (m.expr).load(); }

// A slot counts as active when its source, cut to a whole number, is not 0 and its depth is not 0
// either. One such slot is enough, and a negative depth counts too. Source 0.9 is cut to 0, so it
// stays inactive even with depth 1. "SlotTwoAlone" sends the depth before the source, so the flag
// must be worked out again after either change. The neighbour cases make sure that a flag belongs
// to one group alone. The echo flags stay false even with both parts set.
INSTANTIATE_TEST_SUITE_P (
    Models, MidiFxModActiveTest,
    ::testing::Values (
        ModActiveCase { "SourceWithoutDepth", { { "fx_oct_modsrc1", 3.0f } }, FLAG (oct.modActive), false },
        ModActiveCase { "DepthWithoutSource", { { "fx_oct_moddep1", 0.5f } }, FLAG (oct.modActive), false },
        ModActiveCase { "SlotOne", { { "fx_oct_modsrc1", 3.0f }, { "fx_oct_moddep1", 0.5f } }, FLAG (oct.modActive), true },
        ModActiveCase { "SlotTwoAlone", { { "fx_oct_moddep2", -0.1f }, { "fx_oct_modsrc2", 1.0f } }, FLAG (oct.modActive), true },
        ModActiveCase { "DepthBackToZero", { { "fx_oct_modsrc1", 3.0f }, { "fx_oct_moddep1", 0.5f }, { "fx_oct_moddep1", 0.0f } }, FLAG (oct.modActive), false },
        ModActiveCase { "SourceBelowOneTruncates", { { "fx_tp_modsrc2", 0.9f }, { "fx_tp_moddep2", 1.0f } }, FLAG (tp.modActive), false },
        ModActiveCase { "Transpose", { { "fx_tp_modsrc1", 5.0f }, { "fx_tp_moddep1", 1.0f } }, FLAG (tp.modActive), true },
        ModActiveCase { "ScaleRoot", { { "fx_scale_root_modsrc2", 12.0f }, { "fx_scale_root_moddep2", 0.2f } }, FLAG (scale.modActive), true },
        ModActiveCase { "VeloRangeHi", { { "fx_vel_rnghi_modsrc2", 1.0f }, { "fx_vel_rnghi_moddep2", 0.3f } }, FLAG (velo.rngHi.modActive), true },
        ModActiveCase { "VeloOtherGroupUntouched", { { "fx_vel_rnghi_modsrc2", 1.0f }, { "fx_vel_rnghi_moddep2", 0.3f } }, FLAG (velo.rngLo.modActive), false },
        ModActiveCase { "ChanceRangeLo", { { "fx_chance_tarlo_modsrc1", 2.0f }, { "fx_chance_tarlo_moddep1", 0.3f } }, FLAG (chance.tarLo.modActive), true },
        ModActiveCase { "MidiCtrlBend", { { "fx_midictrl_pb_modsrc1", 2.0f }, { "fx_midictrl_pb_moddep1", 0.3f } }, FLAG (midiCtrl.pb.modActive), true },
        ModActiveCase { "CcSlotEight", { { "fx_ccctrl_val8_modsrc1", 5.0f }, { "fx_ccctrl_val8_moddep1", 0.5f } }, FLAG (cc.slots[7].val.modActive), true },
        ModActiveCase { "CcNeighbourSlot", { { "fx_ccctrl_val8_modsrc1", 5.0f }, { "fx_ccctrl_val8_moddep1", 0.5f } }, FLAG (cc.slots[6].val.modActive), false },
        ModActiveCase { "HarmRatioVoiceFour", { { "fx_harm_vel4_modsrc2", 2.0f }, { "fx_harm_vel4_moddep2", 0.5f } }, FLAG (harm.vel[3].modActive), true },
        ModActiveCase { "HarmIntervalOfThatVoice", { { "fx_harm_vel4_modsrc2", 2.0f }, { "fx_harm_vel4_moddep2", 0.5f } }, FLAG (harm.pshift[3].modActive), false },
        ModActiveCase { "HarmIntervalVoiceOne", { { "fx_harm_pshift1_modsrc1", 1.0f }, { "fx_harm_pshift1_moddep1", -0.1f } }, FLAG (harm.pshift[0].modActive), true },
        ModActiveCase { "EchoNeverModulated", { { "fx_necho_delayt_modsrc1", 3.0f }, { "fx_necho_delay_moddep1", 0.5f } }, FLAG (echo.stimeModActive), false },
        ModActiveCase { "EchoPitchNeverModulated", { { "fx_necho_pitch_modsrc1", 3.0f }, { "fx_necho_pitch_moddep1", 0.5f } }, FLAG (echo.pitchModActive), false }));

#undef FLAG

//==============================================================================
TEST (MidiFxIds, ForeignAndNearMissIdsAreRefusedAndChangeNothing)
{
    Models m;
    // Taken before the first offer, as the comparison at the end needs the untouched state.
    const auto before = m.snapshot();

    // The ids miss a real one by letter case, a trailing space, a number just outside the range
    // (voice 0 and 7, step 9, key 13) or a mixed-up spelling. The echo delay is the trap: its
    // source is spelled "delayt" and its depth "delay", so the swapped forms must fail.
    // "fx_scale_table" is a property in the scale tree but not a parameter, so it is refused as
    // well.
    for (auto* id : { "FX_OCT", "fx_oct ", "fx_Oct", "fx_oct_modsrc3", "fx_oct_modactivestate", "fx_tp_modsrc",
                      "fx_necho_delay_modsrc1", "fx_necho_delayt_moddep1", "fx_necho_stepvel9", "fx_harm_pshift7",
                      "fx_harm_pshift0", "fx_harm_vel1_modsrc3", "fx_ccctrl_target9", "fx_ccctrl_val1_max",
                      "fx_chance_tarkey13", "fx_chance_tarkey0", "fx_scale_table", "fx_vel_curve", "rnd_button1",
                      "record_leng ", "mod1_lfo_rate", "seq_dir", "" })
    {
        EXPECT_EQ (m.countOwners (id), 0) << id;
        EXPECT_EQ (m.offerToAll (id, 0.8f), 0) << id;
    }

    EXPECT_EQ (before, m.snapshot());
}

TEST (MidiFxIds, ListsHaveTheirSizes)
{
    Models m;
    // Each effect has one power switch plus its values, and a modulated value takes five ids:
    // itself, two sources and two depths. The harmonizer has 1 + 6 voices * 2 values * 5 = 61,
    // velocity 1 + 3 * 5 = 16, chance 1 + 3 * 5 + 12 keys = 28. The MIDI controller has 1 + 3 * 5
    // + 5 limits = 21, and CC 1 + 8 slots * 8 = 65. The echo has one slot per modulated value: 1 +
    // 6 values + 4 * 2 for modulation + 8 steps * 3 = 39.
    const std::vector<std::pair<MidiFxDataModelBase*, int>> sizes { { &m.oct, 6 }, { &m.tp, 7 }, { &m.scale, 7 },
                                                                      { &m.harm, 61 }, { &m.velo, 16 }, { &m.chance, 28 },
                                                                      { &m.echo, 39 }, { &m.midiCtrl, 21 }, { &m.cc, 65 },
                                                                      { &m.rec, 1 } };
    for (const auto& [model, size] : sizes)
        EXPECT_EQ (model->getParameterIds().size(), size) << model->getParameterIds()[0];

    // These spot checks fix positions as well as sizes. Indices 6, 60 and 64 are the last entries
    // of their lists, so an id inserted earlier would shift them and fail here.
    EXPECT_EQ (m.tp.getParameterIds()[6], "fx_tp_midictrl");
    EXPECT_EQ (m.harm.getParameterIds()[60], "fx_harm_vel6_moddep2");
    EXPECT_EQ (m.echo.getParameterIds()[37], "fx_necho_delay_ftime");
    EXPECT_EQ (m.cc.getParameterIds()[64], "fx_ccctrl_val8min");
}

TEST (MidiFxIds, EffectAndRecorderTableEntriesHaveExactlyOneOwner)
{
    // Table indices 359..378 are the octave, transpose and scale parameters; 389 the recorder length.
    Models m;
    const ParameterTable table;

    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        // The range 359 to 378 holds 20 entries, which matches 6 octave, 7 transpose and 7 scale
        // ids. The expected 0 elsewhere also says that the other effects' ids, such as the
        // harmonizer's, are not in this table.
        const auto expected = ((i >= 359 && i <= 378) || i == 389) ? 1 : 0;
        EXPECT_EQ (m.countOwners (table.getId (i)), expected) << i << " " << table.getId (i);
    }
}

//==============================================================================
TEST (MidiFxTree, NothingIsWrittenBeforeInitialise)
{
    MidiFxOctData oct;
    MidiFxHarmonizerData harm;

    // Writing without a tree must be harmless, and it must not create one on the way.
    oct.writeToTree();
    harm.writeToTree();

    EXPECT_FALSE (oct.stateTree.isValid());
    EXPECT_FALSE (harm.stateTree.isValid());
    EXPECT_FALSE (oct.setParameterIfOwned ("fx_oct", 1.0f)); // no ids yet either
}

TEST (MidiFxTree, InitialiseAgainGivesTheSameIdsAndAFreshEmptyTree)
{
    MidiFxVeloData velo;
    velo.initialise();
    // This is a copy, so the comparison after the second initialise() is with the old list and not
    // with the list itself.
    const auto ids = velo.getParameterIds();
    velo.writeToTree();
    // The tree must hold something at this point, or finding it empty later would prove nothing.
    ASSERT_GT (velo.stateTree.getNumProperties(), 0);

    velo.initialise();

    EXPECT_EQ (velo.getParameterIds(), ids);
    EXPECT_EQ (velo.stateTree.getNumProperties(), 0);
    EXPECT_EQ (velo.stateTree.getType().toString(), "MidiFX_Velocity");
}

struct TreeCase
{
    MidiFxUnitType type;
    int numProperties;
    // The leading property names in writing order. The list may be shorter than numProperties; the
    // rest is covered by the count alone.
    std::vector<const char*> firstNames;
};

void PrintTo (const TreeCase& c, std::ostream* os) { *os << MidiFxUnitInfo::treeType (c.type); }

class MidiFxTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P (MidiFxTreeTest, WritesItsPropertiesInOrder)
{
    const auto& c = GetParam();
    Models m;
    // Starting from a real model avoids a null pointer. If no tree type matches, the octave model
    // stays selected and the type check below reports the mismatch.
    auto* model = m.all[0];

    // The model is found by the type of its tree, which exists because Models initialises its
    // members. The match therefore does not depend on the order of the list.
    for (auto* candidate : m.all)
        if (candidate->stateTree.getType().toString() == MidiFxUnitInfo::treeType (c.type))
            model = candidate;

    model->writeToTree();
    const auto& tree = model->stateTree;

    EXPECT_EQ (tree.getType().toString(), MidiFxUnitInfo::treeType (c.type));
    EXPECT_EQ (tree.getNumProperties(), c.numProperties);

    // JUCE keeps properties in the order in which they were first set, so the index shows the
    // order in which the model writes them.
    for (size_t i = 0; i < c.firstNames.size(); ++i)
        EXPECT_EQ (tree.getPropertyName ((int) i).toString(), c.firstNames[i]) << i;

    // Writing again updates in place.
    model->writeToTree();
    EXPECT_EQ (tree.getNumProperties(), c.numProperties);
}

// The counts follow from the id lists without the power switch: 61 - 1 = 60 for the harmonizer and
// 39 - 1 = 38 for the echo. Transpose also leaves out its controller switch, 7 - 2 = 5, while
// scale adds its table text, 7 - 1 + 1 = 7. The orders differ between models: velocity writes a
// value followed by its own modulation, whereas chance and the MIDI controller write the plain
// values first.
INSTANTIATE_TEST_SUITE_P (
    Models, MidiFxTreeTest,
    ::testing::Values (
        TreeCase { MidiFxUnitType::Octave, 5, { "fx_oct", "fx_oct_modsrc1", "fx_oct_moddep1", "fx_oct_modsrc2", "fx_oct_moddep2" } },
        TreeCase { MidiFxUnitType::Transpose, 5, { "fx_tp", "fx_tp_modsrc1", "fx_tp_moddep1", "fx_tp_modsrc2", "fx_tp_moddep2" } },
        TreeCase { MidiFxUnitType::Harmonizer, 60, { "fx_harm_pshift1", "fx_harm_vel1", "fx_harm_pshift1_modsrc1", "fx_harm_pshift1_moddep1", "fx_harm_vel1_modsrc1", "fx_harm_vel1_moddep1", "fx_harm_pshift1_modsrc2" } },
        TreeCase { MidiFxUnitType::Scale, 7, { "fx_scale_root", "fx_scale_root_modsrc1", "fx_scale_root_moddep1", "fx_scale_root_modsrc2", "fx_scale_root_moddep2", "fx_scale_rootshft", "fx_scale_table" } },
        TreeCase { MidiFxUnitType::Velocity, 15, { "fx_vel_rnd", "fx_vel_rnd_modsrc1", "fx_vel_rnd_moddep1", "fx_vel_rnd_modsrc2", "fx_vel_rnd_moddep2", "fx_vel_rnghi" } },
        TreeCase { MidiFxUnitType::Chance, 27, { "fx_chance_ch", "fx_chance_tarhi", "fx_chance_tarlo", "fx_chance_ch_modsrc1", "fx_chance_ch_moddep1", "fx_chance_tarhi_modsrc1" } },
        TreeCase { MidiFxUnitType::NoteEcho, 38, { "fx_necho_delay_stime", "fx_necho_delay_ftime", "fx_necho_delay_sync", "fx_necho_offset", "fx_necho_repeat", "fx_necho_pitch", "fx_necho_stepvel1", "fx_necho_steponoff1" } },
        TreeCase { MidiFxUnitType::MidiCtrl, 20, { "fx_midictrl_mw", "fx_midictrl_mwmin", "fx_midictrl_mwmax", "fx_midictrl_at", "fx_midictrl_atmin", "fx_midictrl_atmax", "fx_midictrl_pb", "fx_midictrl_pbmax", "fx_midictrl_mw_modsrc1", "fx_midictrl_mw_moddep1", "fx_midictrl_at_modsrc1" } },
        TreeCase { MidiFxUnitType::MidiCC, 64, { "fx_ccctrl_target1", "fx_ccctrl_val1", "fx_ccctrl_val1max", "fx_ccctrl_val1min", "fx_ccctrl_val1_modsrc1", "fx_ccctrl_val1_moddep1", "fx_ccctrl_val1_modsrc2", "fx_ccctrl_val1_moddep2", "fx_ccctrl_target2" } }));

TEST (MidiFxTree, ValuesKeepTheirKinds)
{
    // Changes arrive as floats, but the trees keep three kinds: double for amounts and depths, int
    // for sources and CC targets, bool for switches. Code that reads a tree back can tell them
    // apart by these kinds.
    Models m;
    m.offerToAll ("fx_oct", -1.0f);
    m.offerToAll ("fx_oct_modsrc2", 7.0f);
    m.offerToAll ("fx_scale_rootshft", 1.0f);
    m.offerToAll ("fx_ccctrl_target4", 64.0f);
    m.offerToAll ("fx_harm_vel2_moddep2", -0.25f);
    m.offerToAll ("fx_necho_steponoff3", 0.0f);

    for (auto* model : m.all)
        model->writeToTree();

    const auto& o = m.oct.stateTree;
    EXPECT_TRUE (o["fx_oct"].isDouble());
    // -1 and -0.25 have exact float forms, so they survive the step from float to double
    // unchanged. A value like 0.1 would not pass such a strict comparison.
    EXPECT_DOUBLE_EQ ((double) o["fx_oct"], -1.0);
    EXPECT_TRUE (o["fx_oct_modsrc2"].isInt());
    EXPECT_EQ ((int) o["fx_oct_modsrc2"], 7);
    EXPECT_TRUE (m.scale.stateTree["fx_scale_rootshft"].isBool());
    EXPECT_TRUE ((bool) m.scale.stateTree["fx_scale_rootshft"]);
    EXPECT_EQ (m.scale.stateTree["fx_scale_table"].toString(), MidiFxScaleData::defaultScaleText);
    EXPECT_EQ ((int) m.cc.stateTree["fx_ccctrl_target4"], 64);
    EXPECT_DOUBLE_EQ ((double) m.harm.stateTree["fx_harm_vel2_moddep2"], -0.25);
    EXPECT_FALSE ((bool) m.echo.stateTree["fx_necho_steponoff3"]);
    EXPECT_TRUE ((bool) m.chance.stateTree["fx_chance_tarkey5"]); // keys start on
    EXPECT_FALSE (m.oct.stateTree.hasProperty ("fx_oct_onoff"));  // the panel stores the power switch
    EXPECT_FALSE (m.tp.stateTree.hasProperty ("fx_tp_midictrl"));
}

TEST (MidiFxUnitInfo, OrderTokensAndPrefixes)
{
    EXPECT_EQ (MidiFxUnitInfo::orderToken (MidiFxUnitType::Octave), 10);
    EXPECT_EQ (MidiFxUnitInfo::orderToken (MidiFxUnitType::MidiCC), 90);
    // The returned texts are plain character pointers, so EXPECT_STREQ is needed to compare their
    // contents and not their addresses.
    EXPECT_STREQ (MidiFxUnitInfo::idPrefix (MidiFxUnitType::MidiCC), "fx_ccctrl");
    EXPECT_STREQ (MidiFxUnitInfo::treeType (MidiFxUnitType::NoteEcho), "MidiFX_NoteEcho");
}

TEST (MidiFxChance, KeyStoresRaiseKeysChanged)
{
    Models m;
    // Cleared by hand first, so the flag seen below can come only from the store that follows.
    m.chance.keysChanged = false;

    // Keys start switched on, so this stores the value the key already has. The flag still rises:
    // it reports a store, not a difference.
    m.offerToAll ("fx_chance_tarkey3", 1.0f);
    EXPECT_TRUE (m.chance.keysChanged);

    // Cleared again to show that another chance parameter leaves the key flag alone.
    m.chance.keysChanged = false;
    m.offerToAll ("fx_chance_ch", 0.3f);
    EXPECT_FALSE (m.chance.keysChanged);
}
} // namespace
