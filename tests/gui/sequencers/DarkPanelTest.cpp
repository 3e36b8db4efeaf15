/*
 * Covers the Dark panel, which splits sixteen steps into two rows of eight, each with its own rnd
 * strip. The tests check the geometry, the radio behaviour of the step buttons and the way a note
 * name is worked out from a pitch knob and the knob range. The step buttons keep their choice in
 * hidden sliders, so a click changes a slider and a slider change lights a button. The note name
 * depends on two inputs, and both must be set before the label is updated.
 */
#include "SeqPanelFixture.h"

#include "gui/sequencers/dark/KovaQuilt2_DarkPanel.h"

using DarkPanelTest = SeqPanelFixture<KovaQuilt2_DarkPanel>;

TEST_F (DarkPanelTest, LaysOutTwoRowsOfEightSteps)
{
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;

    auto& p = *panel;
    EXPECT_EQ (p.getRow (true).getBounds(), juce::Rectangle<int> (7, 6, 919, 152));
    EXPECT_EQ (p.getRow (false).getBounds(), juce::Rectangle<int> (7, 170, 919, 152));

    for (int step : { 0, 1, 7, 8, 15 })
    {
        auto& unit = p.getStepUnit (step);
        // Steps 8 to 15 reuse the columns of 0 to 7. Step 15 gives i = 7 and x = 91 + 103 * 7 =
        // 812, in the lower row at y 176.
        const auto i = step % 8;
        EXPECT_EQ (boundsOf (unit), juce::Rectangle<int> (91 + 103 * i, step < 8 ? 12 : 176, 93, 140)) << step;
        EXPECT_EQ (unit.getNumberLabel().getText(), juce::String (step + 1));
        EXPECT_EQ (unit.getStepIndex(), step);
    }

    auto& unit = p.getStepUnit (9);
    struct Part { juce::Component& c; juce::Rectangle<int> bounds; };
    const Part parts[] = { { unit.getNumberLabel(), { 1, 1, 19, 19 } }, { unit.getLed(), { 8, 26, 18, 4 } },
                           { unit.getLockButton(), { 8, 36, 22, 13 } }, { unit.getNoteLabel(), { 4, 55, 30, 24 } },
                           { unit.getPitchKnob(), { 38, 4, 54, 73 } } };

    for (const auto& part : parts)
        EXPECT_EQ (part.c.getBounds(), part.bounds) << part.c.getBounds().toString();

    // The buttons sit inside their own component, so their bounds are converted into the unit's
    // space first. Buttons 0 and 3 share y 84 and head the two columns.
    EXPECT_EQ (unit.getLocalArea (&unit.getStepButtons(), unit.getStepButtons().getButton (0).getBounds()), juce::Rectangle<int> (3, 84, 43, 17));
    EXPECT_EQ (unit.getLocalArea (&unit.getStepButtons(), unit.getStepButtons().getButton (3).getBounds()), juce::Rectangle<int> (46, 84, 43, 17));
    EXPECT_EQ (unit.getLockButton().getTooltip(), "If lock, this step will ignore randomize action");
}

TEST_F (DarkPanelTest, TheStripsHoldTheirRowsAndArrows)
{
    for (bool upper : { true, false })
    {
        auto& strip = panel->getRow (upper).getRndPanel();
        EXPECT_EQ (boundsOf (strip), juce::Rectangle<int> (14, upper ? 12 : 176, 63, 140));
        EXPECT_EQ (strip.getLabel (0).getBounds(), juce::Rectangle<int> (0, 11, 43, 15));
        EXPECT_EQ (strip.getRndButton (0).getBounds(), juce::Rectangle<int> (44, 11, 19, 15));
        EXPECT_EQ (strip.getRangeSlider().getBounds(), juce::Rectangle<int> (12, 32, 39, 15));
        EXPECT_EQ (strip.getLabel (1).getY(), 59);
        EXPECT_EQ (strip.getLabel (2).getY(), 86);
        // The two strips differ in their last place at y 113: the upper one shows a fourth label
        // there and the lower one the arrows. The unused part has empty bounds in each.
        EXPECT_EQ (strip.getLabel (3).getBounds().isEmpty(), ! upper);
        EXPECT_EQ (strip.getLeftArrow().getBounds().isEmpty(), upper);
    }

    auto& lower = panel->getRow (false).getRndPanel();
    EXPECT_EQ (lower.getLabel (2).getText(), "Button2");
    EXPECT_EQ (lower.getLeftArrow().getBounds(), juce::Rectangle<int> (6, 113, 25, 20));
    EXPECT_EQ (panel->getRow (true).getRndPanel().getLabel (3).getY(), 113);
}

TEST_F (DarkPanelTest, StepButtonsAreRadioColumnsOverTheirSliders)
{
    auto& buttons = panel->getStepUnit (4).getStepButtons();
    EXPECT_TRUE (buttons.getButton (0).getToggleState());
    EXPECT_TRUE (buttons.getButton (3).getToggleState());

    buttons.getButton (2).triggerClick();
    dispatchPendingMessages();
    // Buttons 0 to 2 belong to slider 0 and buttons 3 to 5 to slider 1, so the button index is 3 *
    // column + value. Clicking button 2 a second time must leave it lit and not clear the column.
    EXPECT_EQ (buttons.getHiddenSlider (0).getValue(), 2.0);

    buttons.getButton (2).triggerClick();
    dispatchPendingMessages();

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (buttons.getButton (i).getToggleState(), i == 2) << i;

    // A change of the value lights its button without a click.
    int clicks = 0;
    // JUCE also calls onClick when a toggle state is set with notification, so a count of zero
    // proves that the slider lights the button silently.
    buttons.getButton (5).onClick = [&clicks] { ++clicks; };
    buttons.getHiddenSlider (1).setValue (2.0, juce::sendNotificationSync);
    EXPECT_TRUE (buttons.getButton (5).getToggleState());
    EXPECT_FALSE (buttons.getButton (3).getToggleState());
    EXPECT_EQ (clicks, 0);
}

TEST_F (DarkPanelTest, NoteNamesFollowPitchAndKnobRange)
{
    auto& unit = panel->getStepUnit (3);
    struct Case { double range, pitch; const char* name; };
    // Range r spans r + 1 octaves and the pitch is a fraction of that span. Range 1 with 0.25
    // gives 0.25 * 24 = 6 semitones, "F#". Range 0 with 0.04 gives 0.48, which must read "C#", so
    // a fraction goes up to the next semitone and not to the nearest.
    const Case cases[] = { { 0, 0.5, "F#" }, { 0, 0.0, "C" }, { 4, 1.0, "C" }, { 1, 0.25, "F#" }, { 0, 0.04, "C#" } };

    for (const auto& c : cases)
    {
        panel->getKnobRangeSlider().setValue (c.range);
        setParam ("darkseq_knobrng", (float) c.range);
        unit.getPitchKnob().getMainKnob().setValue (c.pitch);
        unit.updateNoteLabel();
        EXPECT_EQ (unit.getNoteLabel().getText(), c.name) << c.range << " " << c.pitch;
    }

    // The range slider follows its host parameter.
    setParam ("darkseq_knobrng", 3.0f);
    // The last case left the range at 0, so a 3 here can only have come from the parameter.
    EXPECT_EQ (panel->getKnobRange(), 3);
}
