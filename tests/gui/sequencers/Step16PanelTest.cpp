/*
 * Checks the Step16 panel without a window: where its rows and buttons sit, what they hold after
 * attaching, and how they answer clicks, swipes and shifts. The fixture builds, sizes and attaches
 * a new panel for each test, so every test starts from the defaults. Button clicks are triggered
 * as posted messages and need dispatching before the result is read, while mouse events go
 * straight to the handlers and take effect at once.
 */
#include "SeqPanelFixture.h"

#include "gui/kit/DisplayScale.h"
#include "gui/sequencers/step16/KovaQuilt2_Step16Panel.h"

using Step16PanelTest = SeqPanelFixture<KovaQuilt2_Step16Panel>;

TEST_F (Step16PanelTest, LaysItsRowsOutOnTheStepColumns)
{
    auto& p = *panel;
    EXPECT_EQ (p.stepLed.getBounds(), juce::Rectangle<int> (41, 2, 879, 15));

    struct Row { juce::Component& row; juce::Rectangle<int> bounds; };
    // All seven rows share the same left edge and width, so a step keeps its column from row to
    // row; only the top and height differ.
    const Row rows[] = { { p.pitchRow, { 36, 18, 890, 113 } }, { p.octRow, { 36, 135, 890, 20 } },
                         { p.veloRow, { 36, 159, 890, 20 } },  { p.gateRow, { 36, 183, 890, 20 } },
                         { p.stepActRow, { 36, 207, 890, 91 } }, { p.probRow, { 36, 302, 890, 8 } },
                         { p.lockRow, { 36, 314, 890, 13 } } };

    for (const auto& r : rows)
        EXPECT_EQ (r.row.getBounds(), r.bounds) << r.row.getBounds().toString();

    // Units 0 and 1 fix the spacing of 55 pixels, and unit 15 shows that no error builds up: 42 +
    // 55 * 15 = 867, so it ends at 919, inside the row's right edge at 926.
    for (int k : { 0, 1, 15 })
    {
        auto& unit = p.stepActRow.getUnit (k);
        EXPECT_EQ (boundsOf (unit), juce::Rectangle<int> (42 + 55 * k, 207, 52, 91)) << k;

        // The buttons fill two columns of four from the top down: button 5 gets x 26 and y 2 + 18
        // * 1 = 20.
        for (int j = 0; j < Step16Seq_StepActUnit::numActions; ++j)
            EXPECT_EQ (unit.getActionButton (j).getBounds(), juce::Rectangle<int> (j < 4 ? 2 : 26, 2 + 18 * (j % 4), 24, 18)) << j;

        EXPECT_EQ (unit.getToggle().getBounds(), juce::Rectangle<int> (1, 77, 50, 14));
    }

    const int rndY[] = { 49, 136, 160, 186, 240 };

    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (boundsOf (p.rndPanel.getRndButton (k)), juce::Rectangle<int> (4, rndY[k], 29, 19)) << k;

    EXPECT_EQ (boundsOf (p.rndPanel.getRndButton (5)), juce::Rectangle<int> (7, 299, 23, 13));
    // This button exists but has no area, so it can be neither seen nor clicked.
    EXPECT_TRUE (p.rndPanel.getRndButton (6).getBounds().isEmpty());
    EXPECT_EQ (p.rndPanel.getLeftArrow().getTooltip(), "Shift Left: Shifts step values left");
}

TEST_F (Step16PanelTest, AttachingBindsNothingAndTheRowsHoldTheirDefaults)
{
    // The output was captured in the fixture's constructor, because attaching happens before the
    // test body runs.
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;

    auto& p = *panel;
    EXPECT_EQ (p.octRow.getNumber(), 0.0);
    EXPECT_EQ (p.veloRow.getNumber(), 0.625);
    EXPECT_EQ (p.gateRow.getNumber(), 0.5);
    EXPECT_EQ (p.probRow.getNumber(), 1.0);

    auto& unit = p.stepActRow.getUnit (4);
    // Action 0, the one labelled "x1", is lit from the start.
    EXPECT_TRUE (unit.getActionButton (0).getToggleState());
    const char* texts[] = { "x1", "/2", "/3", "/4", "M", "S", "<", "R" };

    for (int j = 0; j < Step16Seq_StepActUnit::numActions; ++j)
        EXPECT_EQ (unit.getActionButton (j).getButtonText(), texts[j]);

    EXPECT_EQ (unit.getActionButton (6).getTooltip(),
               "Reverse: The seqwuncer will change the running direction to backward after plays this step");
}

TEST_F (Step16PanelTest, StepActionsAreRadioButtonsOverAClampedSlider)
{
    auto& unit = panel->stepActRow.getUnit (2);

    struct Case { double value; int lit; };

    // The value is cut down to a whole number and held to the last button: 6.9 lights 6, not 7,
    // and 9.5 lights 7.
    for (const auto& c : { Case { 6.9, 6 }, Case { 3, 3 }, Case { 0, 0 }, Case { 9.5, 7 }, Case { 7, 7 } })
    {
        unit.getActionSlider().setValue (c.value, juce::sendNotificationSync);

        // Checks every button, so a second one left lit would fail as well.
        for (int j = 0; j < Step16Seq_StepActUnit::numActions; ++j)
            EXPECT_EQ (unit.getActionButton (j).getToggleState(), j == c.lit) << c.value << " " << j;
    }

    // The other direction: clicking a button writes its index into the slider.
    unit.getActionButton (5).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (unit.getActionSlider().getValue(), 5.0);

    // The toggle changes only the texts of buttons 1 to 3.
    unit.getToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (unit.getActionButton (1).getButtonText(), "x2");
    EXPECT_EQ (unit.getActionButton (3).getButtonText(), "x4");
    EXPECT_EQ (unit.getActionButton (4).getButtonText(), "M");
    // The lit action survives the change of captions.
    EXPECT_TRUE (unit.getActionButton (5).getToggleState());
    unit.getToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (unit.getActionButton (2).getButtonText(), "/3");
}

TEST_F (Step16PanelTest, ASwipeSetsOnlyTheBarsItCrosses)
{
    auto& row = panel->pitchRow;

    const auto barCentre = [&] (int k) { return row.getKnob (k).getBounds().getCentre().toFloat(); };
    // Near the top of the bars: a high pitch.
    const auto topOf = [&] (int k) { return barCentre (k).withY ((float) row.getKnob (k).getY() + 2.0f); };

    const auto start = topOf (1);
    row.mouseDown (kitMouseEvent (row, start));

    // The drags go to the row that took the press and carry the press position along, as the
    // framework does during a drag. The row itself has to find the bar under the pointer.
    for (int k = 2; k <= 5; ++k)
        row.mouseDrag (kitMouseEvent (row, topOf (k), juce::ModifierKeys::leftButtonModifier, start));

    row.mouseUp (kitMouseEvent (row, topOf (5), {}, start));

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        const auto value = row.getKnob (k).getMainKnob().getValue();

        // The press counts as well, so bar 1 is set along with bars 2 to 5, and the bars outside
        // the swipe keep 0.
        if (k >= 1 && k <= 5)
            EXPECT_GE (value, 11.0) << k; // read in the bar's own coordinates
        else
            EXPECT_EQ (value, 0.0) << k;
    }

    // The expected name is derived from the bar's value, because the swipe above fixes only a
    // lower bound for the pitch.
    EXPECT_EQ (row.getNoteLabel (1).getText(), noteNameThroughScale (row.getKnob (1).getMainKnob().getValue(), &row));
}

TEST_F (Step16PanelTest, ArrowsRotateEverythingButTheStepActions)
{
    auto& p = *panel;

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        // Entries 3 and 4 together identify the step: the pair (k % 3, k % 7) repeats only after
        // 21 steps, so it is unique among the 16.
        double record[5] = { 0.0, 0.0, 0.0, (double) (k % 3), (double) (k % 7) };
        p.pitchRow.getKnob (k).setAllValues (record);
        p.octRow.getBox (k).getNumberBox().setValue (k % 5 / 5.0);
        p.veloRow.getBox (k).getNumberBox().setValue (k / 16.0);
        p.gateRow.getBox (k).getNumberBox().setValue (1.0 - k / 16.0);
        p.lockRow.getButton (k).setToggleState (k == 2, juce::sendNotificationSync);
        p.probRow.getSlider (k).setValue (k / 32.0);
        p.stepActRow.getUnit (k).getActionSlider().setValue (k % 8, juce::sendNotificationSync);
    }

    // A left shift moves step k + 1 to k: the lock goes from 2 to 1 and velocity box 0 receives 1
    // / 16, while action unit 3 keeps its 3.
    p.rndPanel.getLeftArrow().triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (p.isStepLocked (1));
    EXPECT_FALSE (p.isStepLocked (2));
    EXPECT_DOUBLE_EQ (p.veloRow.getBox (0).getNumberBox().getValue(), 1 / 16.0);
    EXPECT_EQ (p.stepActRow.getUnit (3).getActionSlider().getValue(), 3.0);

    // Shifting back has to restore each row, including the step that had wrapped round from 0 to
    // 15.
    p.rndPanel.getRightArrow().triggerClick();
    dispatchPendingMessages();

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        double record[5] {};
        p.pitchRow.getKnob (k).getAllValues (record);
        EXPECT_DOUBLE_EQ (record[4], (double) (k % 7)) << k;
        EXPECT_EQ (record[3], (double) (k % 3)) << k;
        EXPECT_DOUBLE_EQ (p.octRow.getBox (k).getNumberBox().getValue(), k % 5 / 5.0) << k;
        EXPECT_DOUBLE_EQ (p.gateRow.getBox (k).getNumberBox().getValue(), 1.0 - k / 16.0) << k;
        EXPECT_EQ (p.isStepLocked (k), k == 2) << k;
        EXPECT_DOUBLE_EQ (p.probRow.getSlider (k).getValue(), k / 32.0) << k;
        EXPECT_TRUE (p.stepActRow.getUnit (k).getActionButton (k % 8).getToggleState()) << k;
    }

    // "R" presses reach the panel and change nothing.
    press (p.rndPanel.getRndButton (0), { 5, 5 });
    press (p.rndPanel.getRndButton (1), { 5, 5 }, rightClick);
    // Step 1 still holds the 1 % 5 / 5 = 0.2 set at the start.
    EXPECT_EQ (p.octRow.getBox (1).getNumberBox().getValue(), 0.2);
}
