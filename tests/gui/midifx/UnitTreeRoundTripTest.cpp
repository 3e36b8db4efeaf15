/*
 * Sends single parameter values through the rack's MIDI effect units and back, then checks how
 * those units take values beyond their limits. In the first test a value enters at the data model,
 * passes through the unit's write, reset and read, and is compared at the control, so one case
 * covers model, tree and display together. The second test hands one tree to three units and reads
 * the results off their controls. Units and models both come from the fixture.
 */
#include "RackFixture.h"

#include "midifx/MidiFxDataModelBase.h"

namespace
{
using Getter = std::function<double()>;

/** The model takes a value as the parameter dispatch would, its unit writes its tree, is reset,
    and reads the tree back: the control shows the value again. */
struct TreeCase
{
    // Unit and model are borrowed from the fixture's rack and processor; a case owns neither.
    KovaMidiFxPanelBase* unit;
    MidiFxDataModelBase* model;
    juce::String id;
    // Given in the parameter's own units, not as 0 to 1: -7 for "fx_harm_pshift4", 8 for
    // "fx_ccctrl_target6".
    float value;
    Getter control;
};

TEST_F (RackFixture, EachUnplacedUnitsTreeRoundTrips)
{
    auto& r = rack();
    auto& p = processor;
    // The Getter holds a reference and reads the slider only when called, so it reports the value
    // after the round trip, not the one at the time the table was built.
    auto value = [] (juce::Slider& s) { return Getter ([&s] { return s.getValue(); }); };
    auto toggle = [] (juce::Button& b) { return Getter ([&b] { return b.getToggleState() ? 1.0 : 0.0; }); };
    auto& velo = r.getVeloUnit();
    auto& chance = r.getChanceUnit();
    auto& echo = r.getNoteEchoUnit();
    auto& ctrl = r.getMidiCtrlUnit();
    auto& cc = r.getCcUnit();
    auto& harm = r.getHarmonizerUnit();

    // Ids count from 1 and accessors from 0, so "fx_chance_tarkey7" is key 6. In the velocity unit
    // "rnghi" is range box 0 and "rnglo" is range box 1.
    const std::vector<TreeCase> cases {
        { &velo, &p.veloData, "fx_vel_rnd", 0.25f, value (velo.getRndBox().getNumberBox()) },
        { &velo, &p.veloData, "fx_vel_rnglo_modsrc2", 5.0f, [&] { return velo.getRangeBox (1).getModSlot (1).getSource(); } },
        { &velo, &p.veloData, "fx_vel_rnghi_moddep1", -0.5f, [&] { return velo.getRangeBox (0).getModSlot (0).getDepth(); } },
        { &chance, &p.noteChanceData, "fx_chance_tarlo", 0.4f, value (chance.getRangeBox (1).getNumberBox()) },
        { &chance, &p.noteChanceData, "fx_chance_tarkey7", 0.0f, toggle (chance.getKeyboard().getKey (6)) },
        { &echo, &p.noteEchoData, "fx_necho_repeat", 5.0f, value (echo.getRepeatKnob()) },
        { &echo, &p.noteEchoData, "fx_necho_delay_sync", 0.0f, toggle (echo.getSyncToggle()) },
        { &echo, &p.noteEchoData, "fx_necho_stepshift8", -0.75f, value (echo.getStepArea().getShiftRow().getKnob (7)) },
        { &echo, &p.noteEchoData, "fx_necho_steponoff2", 0.0f, toggle (echo.getStepArea().getOnOffRow().getToggle (1)) },
        { &ctrl, &p.midiCtrlData, "fx_midictrl_pb", -0.5f, value (ctrl.getRow (1).getKnob().getMainKnob()) },
        { &ctrl, &p.midiCtrlData, "fx_midictrl_atmin", 0.3f, value (ctrl.getRow (2).getMinBox()) },
        { &ctrl, &p.midiCtrlData, "fx_midictrl_mw_moddep2", 0.5f, [&] { return ctrl.getRow (0).getKnob().getModSlot (1).getDepth(); } },
        { &cc, &p.ccData, "fx_ccctrl_target6", 8.0f, [&] { return (double) cc.getControl (5).getTargetBox().getSelectedItemIndex(); } },
        { &cc, &p.ccData, "fx_ccctrl_val2max", 0.6f, value (cc.getControl (1).getRangeBox()) },
        { &harm, &p.harmonizerData, "fx_harm_pshift4", -7.0f, value (harm.getRow (3).getPitchBox().getNumberBox()) },
        { &harm, &p.harmonizerData, "fx_harm_vel3_modsrc2", 9.0f, [&] { return harm.getRow (2).getRatioBox().getModSlot (1).getSource(); } },
    };

    for (const auto& c : cases)
    {
        // A depth needs its slot's source, so a depth case gives the slot one first.
        if (c.id.contains ("_moddep"))
            c.model->setParameter (c.id.replace ("_moddep", "_modsrc"), 3.0f);

        c.model->setParameter (c.id, c.value);
        juce::ValueTree parent ("midifx");
        c.unit->writeUnitState (parent);
        // The unit must add exactly one child; with none, getChild (0) would give an invalid tree.
        ASSERT_EQ (parent.getNumChildren(), 1);
        const auto tree = parent.getChild (0);
        // The harmonizer's switch is expected in the tree of each unit, whichever of them wrote
        // it.
        EXPECT_TRUE (tree.hasProperty ("fx_harm_onoff"));

        // Without the reset the control would still show the old value, and a read that did
        // nothing would pass.
        c.unit->resetUnit();
        c.unit->readUnitState (tree);
        EXPECT_NEAR (c.control(), c.value, 1e-6) << c.id;
    }

    // The velocity unit's tree carries its curve.
    juce::ValueTree parent ("midifx");
    velo.writeUnitState (parent);
    EXPECT_EQ (parent.getChild (0).getChildWithName ("velocurve").getNumChildren(), 2);
    EXPECT_NE (velo.createUnitPresetXml ("p").getChildByName ("velocurve"), nullptr);
}

TEST_F (RackFixture, UntrustedUnitTreesAreReadWithinTheControlsRanges)
{
    auto& r = rack();
    auto& harm = r.getHarmonizerUnit().getRow (0);
    auto& cc = r.getCcUnit().getControl (0);
    auto& echo = r.getNoteEchoUnit();

    // The type name plays no part in reading: the values below arrive from a tree called "any".
    juce::ValueTree tree ("any");
    tree.setProperty ("fx_harm_pshift1", 99, nullptr);
    tree.setProperty ("fx_harm_vel1", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.setProperty ("fx_harm_vel1_modsrc1", 40, nullptr);
    tree.setProperty ("fx_ccctrl_val1", std::numeric_limits<double>::infinity(), nullptr);
    tree.setProperty ("fx_ccctrl_val1_modsrc2", -3, nullptr);
    tree.setProperty ("fx_necho_repeat", 1e9, nullptr);
    tree.setProperty ("fx_necho_stepvel1", -2, nullptr);

    // The infinite value in the tree must leave this 0.5 in place instead of driving the knob to
    // its maximum.
    cc.getKnob().getMainKnob().setValue (0.5);
    r.getHarmonizerUnit().readUnitState (tree);
    r.getCcUnit().readUnitState (tree);
    echo.readUnitState (tree);

    // Finite values stop at the nearest limit: 99 semitone steps become 36, source 40 becomes 12,
    // source -3 becomes 0, and 1e9 repeats become 7.
    EXPECT_EQ (harm.getPitchBox().getNumberBox().getValue(), 36.0);
    EXPECT_EQ (harm.getRatioBox().getNumberBox().getValue(), 1.0);
    EXPECT_EQ (harm.getRatioBox().getModSlot (0).getSource(), 12.0);
    EXPECT_EQ (cc.getKnob().getMainKnob().getValue(), 0.5);
    EXPECT_EQ (cc.getKnob().getModSlot (1).getSource(), 0.0);
    EXPECT_EQ (echo.getRepeatKnob().getValue(), 7.0);
    EXPECT_EQ (echo.getStepArea().getVelocityRow().getBar (0).getValue(), 0.0);
}
}
