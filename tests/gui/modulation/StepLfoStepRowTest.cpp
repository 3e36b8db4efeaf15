/*
 * Drives a row of sixteen steps and the wave palette by calling their handlers directly, without a
 * window. A step has an amplitude slider and a wave slider, and its wave number is repeated as the
 * text suffix of the amplitude slider. Presses, drops, tree reads and rotations all end in these
 * sliders, where the tests look for the result. Palette and row share just a drag description,
 * "steplfo" followed by a wave from 0 to 12. The LED follows a juce::Value, so its tests have to
 * run the message loop.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/modulation/KovaStepLfo_StepPanel.h"
#include "gui/modulation/KovaStepLfo_WaveSelectPanel2.h"

#include <cmath>

namespace
{
    /** A step row whose Shift key the test holds. */
    struct ShiftableStepRow : public KovaStepLfo_StepPanel
    {
        bool shift = false;
        // Replaces the row's own key query, so a drag move paints or not by this flag, whatever
        // the real keyboard is doing.
        bool isShiftHeld() const override { return shift; }
    };

    /** The row at the editor's size: cells 29 wide at x 9 + 31 i, 88 high. */
    struct StepRowTest : public ::testing::Test
    {
        StepRowTest() { row.setBounds (0, 0, 512, 88); }

        // Gives the middle of a column in row coordinates, with steps counted from 0. y grows
        // downwards, so a small y means a high amplitude.
        juce::Point<float> inStep (int step, float y = 44.0f) const
        {
            return { (float) row.getStepCells()[(size_t) step].getCentreX(), y };
        }

        double amp (int step) { return row.getAmpSlider (step).getValue(); }
        double wave (int step) { return row.getWaveSlider (step).getValue(); }

        // The source component is null, which leaves the row just the description and the position
        // to judge a drag by.
        KovaStepLfo_StepPanel::SourceDetails drag (const juce::var& description, juce::Point<float> at)
        {
            return { description, nullptr, at.toInt() };
        }

        // Declared before the row, so the look and feel is set when the row is built and outlives
        // it.
        KitDefaultLookAndFeelScope scope;
        ShiftableStepRow row;
    };
}

TEST_F (StepRowTest, PressAndDragSetAmplitudesFromThePointerAndSkipLockedSteps)
{
    row.lockFlags[2] = true;

    // y 8 of 88 is about nine tenths of the way up, hence the bound of 0.8; y 66 below is about a
    // quarter, hence 0.15 to 0.35.
    row.mouseDown (kitMouseEvent (row, inStep (0, 8.0f)));
    EXPECT_GT (amp (0), 0.8);

    // Right across step 2 (locked) to step 3, lower.
    for (const auto step : { 1, 2, 3 })
        row.mouseDrag (kitMouseEvent (row, inStep (step, 66.0f), juce::ModifierKeys::leftButtonModifier, inStep (0, 8.0f)));

    row.mouseUp (kitMouseEvent (row, inStep (3, 66.0f)));

    EXPECT_GT (amp (1), 0.15);
    EXPECT_LT (amp (1), 0.35);
    EXPECT_EQ (amp (2), 0.0) << "a locked step stays";
    // Both steps were crossed at the same height, so they must match each other whatever the exact
    // scale is.
    EXPECT_NEAR (amp (3), amp (1), 1e-9);

    // A press on a locked step changes nothing.
    row.mouseDown (kitMouseEvent (row, inStep (2, 4.0f)));
    row.mouseUp (kitMouseEvent (row, inStep (2, 4.0f)));
    EXPECT_EQ (amp (2), 0.0);
}

TEST_F (StepRowTest, DragsOutsideTheRowAreClampedToItsEdges)
{
    const auto press = inStep (5, 10.0f);
    // Each case presses inside step 5 first, so the drag begins in the row and just its later
    // point lies outside.
    auto dragTo = [&] (juce::Point<float> p)
    {
        row.mouseDown (kitMouseEvent (row, press));
        row.getAmpSlider (5).setValue (0.5);
        row.mouseDrag (kitMouseEvent (row, p, juce::ModifierKeys::leftButtonModifier, press));
        row.mouseUp (kitMouseEvent (row, p));
    };

    // The pointer is pulled back to the left edge, which counts as step 1 even though the first
    // cell starts at x 9. y 20 still sets a high amplitude.
    dragTo ({ -30.0f, 20.0f });
    EXPECT_GT (amp (0), 0.6) << "left of the row edits step 1";

    // The last cell ends at 9 + 31 * 15 + 29 = 503, short of the row's 512, so a pointer held at
    // the right edge is over no column.
    const auto before = amp (15);
    dragTo ({ 600.0f, 20.0f });
    EXPECT_EQ (amp (15), before) << "right of the row edits nothing";

    dragTo ({ (float) row.getStepCells()[7].getCentreX(), 300.0f });
    EXPECT_LT (amp (7), 0.1) << "below the row edits the step under the pointer";
}

TEST_F (StepRowTest, AcceptsExactlyThePalettesThirteenDescriptions)
{
    for (int k = 0; k < 13; ++k)
        EXPECT_TRUE (row.isInterestedInDragSource (drag ("steplfo" + juce::String (k), inStep (0)))) << k;

    // The match is exact: 13 is one past the last wave, and a missing number, a capital letter, a
    // leading zero or a value that is not text is refused too.
    for (const auto& refused : { juce::var ("Mod1"), juce::var ("steplfo13"), juce::var ("steplfo"), juce::var ("Steplfo1"),
                                     juce::var ("steplfo01"), juce::var (5), juce::var() })
        EXPECT_FALSE (row.isInterestedInDragSource (drag (refused, inStep (0)))) << refused.toString();

    row.setEnabled (false);
    EXPECT_FALSE (row.isInterestedInDragSource (drag ("steplfo1", inStep (0))));
}

TEST_F (StepRowTest, ADropSetsTheWaveOfTheUnlockedStepUnderIt)
{
    row.lockFlags[4] = true;
    // A rectangle's right edge lies outside it: cell 3 covers x 102 to 130, so 131 falls in the
    // gap of two before cell 4 at 133.
    const auto gapX = (float) row.getStepCells()[3].getRight();

    const struct
    {
        juce::Point<float> at;
        int step;
        double expected;
    } cases[] = { { inStep (2), 2, 5.0 },                  // unlocked: takes the wave
                  { inStep (4), 4, 0.0 },                  // locked: refused
                  { { gapX, 44.0f }, 3, 0.0 },             // the gap between two columns
                  { { 511.0f, 44.0f }, 15, 0.0 } };        // outside all columns

    for (const auto& c : cases)
    {
        row.itemDropped (drag ("steplfo5", c.at));
        EXPECT_EQ (wave (c.step), c.expected) << c.step;
    }

    // The suffix has to follow the wave that the drop has just set.
    EXPECT_EQ (row.getAmpSlider (2).getTextValueSuffix(), "5");
}

TEST_F (StepRowTest, ShiftPaintsTheWaveOnEveryUnlockedStepTheDragCrosses)
{
    row.lockFlags[4] = true;

    for (int step = 1; step <= 5; ++step)
        row.itemDragMove (drag ("steplfo8", inStep (step)));

    EXPECT_EQ (wave (2), 0.0) << "without Shift a drag move paints nothing";

    row.shift = true;

    for (int step = 1; step <= 5; ++step)
        row.itemDragMove (drag ("steplfo8", inStep (step)));

    // Steps 1 to 5 are crossed and 4 is locked, so 8 belongs on 1, 2, 3 and 5; steps 0 and 6 show
    // that nothing spills over the ends.
    for (int step = 0; step < 7; ++step)
        EXPECT_EQ (wave (step), (step >= 1 && step <= 5 && step != 4) ? 8.0 : 0.0) << step;
}

TEST_F (StepRowTest, TheLedFollowsTheCurrentStepAndCatchesUpAfterBeingDisabled)
{
    juce::Component tab;
    // The row needs a parent here, because the second half disables the parent and not the row
    // itself.
    tab.addAndMakeVisible (row);
    row.currentStepValue.addListener (&row);

    // A juce::Value tells its listeners later, through the message loop, so the LED is waited for
    // and not read at once.
    auto ledOn = [this] (int step)
    {
        return runMessageLoopUntil ([&] { return row.getLed().getBounds() == row.getStepCells()[(size_t) step]; });
    };

    const struct
    {
        juce::var value;
        // The order counts: -1 is ignored and keeps the 3 set just before it. 20 is held at the
        // last step, 15, and the text "3.9" is cut to 3. The closing 0 is the step the disabled
        // part expects to find unchanged.
        int step;
    } cases[] = { { 3, 3 }, { -1, 3 }, { 20, 15 }, { "3.9", 3 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        row.currentStepValue = c.value;
        EXPECT_TRUE (ledOn (c.step)) << c.value.toString();
        EXPECT_EQ (row.getCurrentStep(), c.step);
    }

    // A hidden tab is disabled: the steps it misses are skipped, not lost.
    tab.setEnabled (false);
    row.currentStepValue = 6;
    dispatchPendingMessages();
    EXPECT_EQ (row.getCurrentStep(), 0);

    tab.setEnabled (true);
    EXPECT_TRUE (ledOn (6));
    // A further change shows that normal following has resumed, beyond the one catch-up to step 6.
    row.currentStepValue = 9;
    EXPECT_TRUE (ledOn (9));
}

TEST_F (StepRowTest, ReadStateTakesGoodValuesAndFallsBackOnBadOnes)
{
    // The wf_step properties hold amplitudes and the wf_wave ones waves, both numbered from 1.
    // Out-of-range values such as 1.0e30 and "99" fall back to 0 and are not clamped to the
    // nearest limit, while "7.6" is accepted and cut to 7.
    juce::ValueTree tree ("stepwave");
    tree.setProperty ("wf_step1", 0.25, nullptr);
    tree.setProperty ("wf_wave1", "11", nullptr);
    tree.setProperty ("wf_step2", std::nan (""), nullptr);
    tree.setProperty ("wf_wave2", "nan", nullptr);
    tree.setProperty ("wf_step3", 1.0e30, nullptr);
    tree.setProperty ("wf_wave3", "99", nullptr);
    tree.setProperty ("wf_step4", -3.0, nullptr);
    tree.setProperty ("wf_wave4", -4, nullptr);
    tree.setProperty ("wf_step5", "0.5x", nullptr);
    tree.setProperty ("wf_wave5", "7.6", nullptr);

    for (int s = 0; s < 16; ++s)
    {
        // No expected result is 0.9 or 3, so a control that the read skipped would be noticed.
        row.getAmpSlider (s).setValue (0.9);
        row.getWaveSlider (s).setValue (3.0);
    }

    row.readState (tree);
    dispatchPendingMessages();

    // The sixth entry is for a step the tree does not mention: missing properties also reset it to
    // 0.
    const struct
    {
        double amp;
        double wave;
        const char* suffix;
    } expected[] = { { 0.25, 11.0, "11" }, { 0.0, 0.0, "0" }, { 0.0, 0.0, "0" }, { 0.0, 0.0, "0" }, { 0.0, 7.0, "7" }, { 0.0, 0.0, "0" } };

    for (int s = 0; s < 6; ++s)
    {
        EXPECT_EQ (amp (s), expected[s].amp) << s;
        EXPECT_EQ (wave (s), expected[s].wave) << s;
        EXPECT_EQ (row.getAmpSlider (s).getTextValueSuffix(), expected[s].suffix) << s;
    }

    row.writeState();
    EXPECT_EQ ((double) row.getStateTree()["wf_step1"], (double) 0.25f);
    EXPECT_EQ (row.getStateTree()["wf_wave1"].toString(), "11");
}

TEST_F (StepRowTest, ShiftRotatesWavesAndAmplitudesInsideAWrappingWindow)
{
    // Steps 15, 16, 1, 2 hold a, b, c, d (waves 1..4, amplitudes 0.1..0.4); step 3 is outside.
    const int window[] = { 14, 15, 0, 1 };

    // Refilled for each case, since every shift moves the contents. The 9 on step 2 marks the
    // neighbour just past the window.
    auto fill = [&]
    {
        for (int j = 0; j < 4; ++j)
        {
            row.getWaveSlider (window[j]).setValue (j + 1);
            row.getAmpSlider (window[j]).setValue (0.1 * (j + 1));
        }

        row.getWaveSlider (2).setValue (9);
    };

    // Direction 0 moves contents one step earlier, so wave 1 leaves step 14 and wraps to the end.
    // Direction 1 moves them later, bringing 4 to the front, and 7 acts like 1.
    const struct
    {
        int direction;
        int order[4];
    } cases[] = { { 0, { 2, 3, 4, 1 } }, { 1, { 4, 1, 2, 3 } }, { 7, { 4, 1, 2, 3 } } };

    for (const auto& c : cases)
    {
        fill();
        // The last argument counts the steps after the first: 14 and 3 cover 14, 15, 0 and 1, four
        // in all.
        row.shiftSteps (c.direction, 14, 3);

        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ (wave (window[j]), c.order[j]) << c.direction << " " << j;
            EXPECT_NEAR (amp (window[j]), 0.1 * c.order[j], 1e-6) << c.direction << " " << j;
            EXPECT_EQ (row.getAmpSlider (window[j]).getTextValueSuffix(), juce::String (c.order[j]));
        }

        EXPECT_EQ (wave (2), 9.0);
    }
}

TEST (WavePalette, ClicksSelectAWaveOnceAndHostChangesLeaveTheButtons)
{
    KitDefaultLookAndFeelScope scope;
    KovaStepLfo_WaveSelectPanel2 palette;
    palette.setBounds (0, 0, 140, 19);

    // Buttons are 10 wide and start at x 5, so the thirteenth is at 5 + 12 * 10 = 125 and leaves 5
    // free at the right of 140.
    EXPECT_EQ (palette.getButton (0).getBounds(), juce::Rectangle<int> (5, 0, 10, 19));
    EXPECT_EQ (palette.getButton (12).getBounds(), juce::Rectangle<int> (125, 0, 10, 19));

    // triggerClick posts the click as a message, so nothing is selected until the messages are
    // run.
    palette.getButton (3).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (palette.getWaveSelector().getValue(), 3.0);
    EXPECT_EQ (palette.getSelectedWave(), 3);

    // The link runs one way: a click moves the selector, but a selector changed from elsewhere
    // leaves button 3 lit and selected.
    palette.getWaveSelector().setValue (7.0);
    dispatchPendingMessages();
    EXPECT_TRUE (palette.getButton (3).getToggleState());
    EXPECT_EQ (palette.getSelectedWave(), 3);

    EXPECT_EQ (palette.getButton (8).dragDescription(), "steplfo8");
    EXPECT_EQ (palette.getButton (8).findDragContainer(), nullptr) << "the palette runs no drags of its own";
}
