/*
 * Exercises the Acid panel's geometry, its parameter attachment, its note labels and its rotate
 * arrows by moving the controls and reading them back. The fixture supplies the panel and the
 * output captured while it was attached. Value changes sent with sendNotificationSync have taken
 * effect by the next line, but triggerClick only posts a message, so the tests must dispatch
 * pending messages before they read what a click did.
 */
#include "SeqPanelFixture.h"

#include "gui/sequencers/acid/KovaQuilt2_AcidPanel.h"

using AcidPanelTest = SeqPanelFixture<KovaQuilt2_AcidPanel>;

TEST_F (AcidPanelTest, LaysItsRowsOutOnTheStepColumns)
{
    auto& p = *panel;
    EXPECT_EQ (p.rndPanel.getBounds(), juce::Rectangle<int> (1, 1, 35, 323));
    EXPECT_EQ (p.stepLed.getBounds(), juce::Rectangle<int> (41, 2, 879, 17));

    struct Row { juce::Component& row; juce::Rectangle<int> bounds; };
    const Row rows[] = { { p.pitchOct, { 36, 20, 890, 124 } }, { p.accentRow, { 36, 149, 890, 18 } },
                         { p.slideRow, { 36, 172, 890, 18 } }, { p.onOffRow, { 36, 195, 890, 18 } },
                         { p.probRow, { 36, 218, 890, 7 } },   { p.modRow, { 36, 227, 890, 80 } },
                         { p.lockRow, { 36, 308, 890, 16 } } };

    for (const auto& r : rows)
        EXPECT_EQ (r.row.getBounds(), r.bounds) << r.row.getBounds().toString();

    // The first two columns and the last pin the 55-pixel step pitch: k = 15 puts an octave slider
    // at 41 + 55 * 15 = 866. The slider of probRow is expected at y 218, the same y as its row, so
    // boundsOf has to measure in the panel's space and not in the row's.
    for (int k : { 0, 1, 15 })
    {
        EXPECT_EQ (boundsOf (p.pitchOct.getOctSlider (k)), juce::Rectangle<int> (41 + 55 * k, 123, 54, 20)) << k;
        EXPECT_EQ (boundsOf (p.pitchOct.getNoteLabel (k)), juce::Rectangle<int> (42 + 55 * k, 98, 52, 19)) << k;
        EXPECT_EQ (boundsOf (p.probRow.getSlider (k)), juce::Rectangle<int> (44 + 55 * k, 218, 48, 7)) << k;
        EXPECT_EQ (boundsOf (p.accentRow.getButton (k)).getX(), 41 + 55 * k) << k;
        EXPECT_EQ (boundsOf (p.modRow.getUnit (k)).getX(), 41 + 55 * k) << k;
    }

    const int rndY[] = { 42, 123, 147, 172, 196, 220 };

    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (boundsOf (p.rndPanel.getRndButton (k)), juce::Rectangle<int> (4, rndY[k], 29, 19)) << k;

    // The rnd panel owns more buttons than this layout uses. The ones from index 6 up still exist
    // and can be fetched, but they get empty bounds, as does the range slider.
    for (int k = 6; k < AcidSeq_RndPanel::numRndButtons; ++k)
        EXPECT_TRUE (p.rndPanel.getRndButton (k).getBounds().isEmpty());

    EXPECT_TRUE (p.rndPanel.getRangeSlider().getBounds().isEmpty());
}

TEST_F (AcidPanelTest, AttachingBindsNothingAndRaisesNoAssertion)
{
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;

    auto& p = *panel;
    EXPECT_EQ (p.pitchOct.getOctSlider (3).getValue(), 0.0);
    EXPECT_EQ (p.pitchOct.getNoteLabel (3).getText(), "C");
    EXPECT_FALSE (p.lockRow.getButton (3).getToggleState());

    // The controls move freely, and a second attach stays silent too.
    p.pitchOct.getOctSlider (3).setValue (-2.0);
    EXPECT_EQ (p.pitchOct.getOctSlider (3).getValue(), -2.0);
    const auto again = errorOutputOf ([&] { p.attachParameters (state); });
    EXPECT_FALSE (reportsAssertion (again)) << again;
    // The state has no parameter under this ID, which is why the octave sliders could be moved
    // above without any host value behind them. Attaching has to accept that silently.
    EXPECT_EQ (state.getParameter ("seq_pitch1"), nullptr);
}

TEST_F (AcidPanelTest, NoteLabelsFollowThePitchKnobs)
{
    struct Case { double pitch; const char* name; };

    // The label already reads "C" before the first case, so 7 has to come ahead of 0 for the "C"
    // check to prove an update. Pitch 12 wraps round to "C" because the name carries no octave.
    for (const auto& c : { Case { 7, "G" }, Case { 0, "C" }, Case { 4, "E" }, Case { 12, "C" }, Case { 10, "A#" } })
    {
        panel->pitchOct.getKnob (3).getMainKnob().setValue (c.pitch, juce::sendNotificationSync);
        EXPECT_EQ (panel->pitchOct.getNoteLabel (3).getText(), c.name) << c.pitch;
    }
}

TEST_F (AcidPanelTest, ArrowsRotateEveryRowButTheModulationPairs)
{
    auto& p = *panel;

    // The last two record values, k % 4 and k % 10, differ between each step and its neighbours,
    // also across the wrap from 15 to 0, so a rotation by one cannot go unnoticed in them.
    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        double record[5] = { 0.25, 2.0, -0.5, (double) (k % 4), (double) (k % 10) };
        p.pitchOct.getKnob (k).setAllValues (record);
        p.pitchOct.getOctSlider (k).setValue (k % 5 - 2);
        p.accentRow.getButton (k).setToggleState (k % 2 == 0, juce::sendNotificationSync);
        p.slideRow.getButton (k).setToggleState (k % 3 == 0, juce::sendNotificationSync);
        p.onOffRow.getButton (k).setToggleState (k < 4, juce::sendNotificationSync);
        p.lockRow.getButton (k).setToggleState (k == 1, juce::sendNotificationSync);
        p.probRow.getSlider (k).setValue (k / 16.0);
        p.modRow.getUnit (k).getPair (0).getModSlot (0).setSource (k % 3);
    }

    EXPECT_TRUE (p.isStepLocked (1));
    p.rndPanel.getLeftArrow().triggerClick();
    dispatchPendingMessages();

    double record[5] {};
    p.pitchOct.getKnob (0).getAllValues (record);
    // Left moves each step's values one place down, so step 0 now holds what step 1 had: 1 % 10 =
    // 1 here and 1 % 4 = 1 below.
    EXPECT_EQ (record[4], 1.0);
    EXPECT_EQ (record[3], 1.0);
    EXPECT_EQ (p.pitchOct.getOctSlider (15).getValue(), -2.0);
    EXPECT_TRUE (p.lockRow.getButton (0).getToggleState());
    EXPECT_TRUE (p.isStepLocked (0));
    EXPECT_FALSE (p.isStepLocked (1));
    // Unit 1 was given source 1 % 3 = 1. Had the modulation row rotated too, it would now show
    // unit 2's source, 2.
    EXPECT_EQ (p.modRow.getUnit (1).getPair (0).getModSlot (0).getSource(), 1.0);

    p.rndPanel.getRightArrow().triggerClick();
    dispatchPendingMessages();

    // One right turn has to undo the left turn exactly, so the loop compares with the same
    // formulas that filled the rows.
    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        p.pitchOct.getKnob (k).getAllValues (record);
        EXPECT_EQ (record[4], (double) (k % 10)) << k;
        EXPECT_EQ (record[3], (double) (k % 4)) << k;
        EXPECT_EQ (p.pitchOct.getOctSlider (k).getValue(), (double) (k % 5 - 2)) << k;
        EXPECT_EQ (p.accentRow.getButton (k).getToggleState(), k % 2 == 0) << k;
        EXPECT_EQ (p.slideRow.getButton (k).getToggleState(), k % 3 == 0) << k;
        EXPECT_EQ (p.onOffRow.getButton (k).getToggleState(), k < 4) << k;
        EXPECT_EQ (p.isStepLocked (k), k == 1) << k;
        EXPECT_DOUBLE_EQ (p.probRow.getSlider (k).getValue(), k / 16.0) << k;
    }

    // An "R" press changes nothing; outside an Acid panel the arrows do nothing.
    press (p.rndPanel.getRndButton (0), { 5, 5 });
    press (p.rndPanel.getRndButton (0), { 5, 5 }, rightClick);
    AcidSeq_RndPanel loose;
    loose.getLeftArrow().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (p.pitchOct.getOctSlider (0).getValue(), -2.0);
}
