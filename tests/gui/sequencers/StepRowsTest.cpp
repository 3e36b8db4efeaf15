/*
 * Tests the rows of sixteen step controls on their own, outside the sequencer panels, and the
 * octave slider. A row is mounted by giving it its columns and then its bounds, after which its
 * controls sit on those columns and mouse events can be sent to it by hand. The tests cover
 * layout, rotation of the steps, painting buttons with a drag, writing locks into an owning panel
 * and attaching twice. The slider has its own fixture because its hit test and drawing are checked
 * against fixed bounds and colours.
 */
#include "SeqPanelFixture.h"

#include "gui/sequencers/acid/OctSlider.h"
#include "gui/sequencers/steps/Buttonx16Panel.h"
#include "gui/sequencers/steps/NumbBox16Panel.h"
#include "gui/sequencers/steps/StepProb16Panel.h"

namespace
{
    // Builds columns 54 wide at a spacing of 55, which leaves a gap of one pixel between
    // neighbours: column 0 covers x 5 to 58 and column 1 starts at 60, so x 59 belongs to neither.
    stepgrid::Columns testColumns()
    {
        stepgrid::Columns columns;

        for (int k = 0; k < stepgrid::numSteps; ++k)
            columns.add ({ 5 + 55 * k, 0, 54, 300 });

        return columns;
    }

    template <typename Row>
    void mount (Row& row, int height)
    {
        // The columns come first, so that they are known when setBounds makes the row lay itself
        // out.
        row.setColumnRects (testColumns());
        row.setBounds (0, 0, 890, height);
        row.applyColourScheme();
    }

    /** A lock owner of a given kind with a row inside it. */
    struct LockOwnerPanel : public juce::Component,
                            public StepLockOwner
    {
        explicit LockOwnerPanel (int kind) : StepLockOwner (kind) {}
    };
}

TEST (StepProb16Panel, ReadsTheFloorOfThePercentage)
{
    struct Case { double value; const char* text; };
    // The percentage is cut off, not rounded. In binary floating point 0.29 * 100 falls just below
    // 29 and so reads 28, and 0.999 reads 99 rather than 100.
    const Case cases[] = { { 0.5, "Prob 50%" }, { 0.29, "Prob 28%" }, { 1.0, "Prob 100%" }, { 0.0, "Prob 0%" }, { 0.999, "Prob 99%" } };

    for (const auto& c : cases)
        EXPECT_EQ (StepProb16Panel::probabilityText (c.value), c.text) << c.value;
}

TEST_F (KitFixture, StepRowsPlaceTheirControlsOnTheOwnersColumns)
{
    StepProb16Panel probRow;
    Buttonx16Panel buttonRow (0, "Acc", "tip");
    NumbBox16Panel boxRow ("Oct", "tip");
    mount (probRow, 7);
    mount (buttonRow, 18);
    mount (boxRow, 20);

    // Checks the first, a middle and the last step. The probability sliders are inset by 3 pixels
    // on either side of the column: 5 + 3 = 8 and 54 - 6 = 48.
    for (int k : { 0, 7, 15 })
    {
        EXPECT_EQ (probRow.getSlider (k).getBounds(), juce::Rectangle<int> (8 + 55 * k, 0, 48, 7));
        EXPECT_EQ (buttonRow.getButton (k).getBounds(), juce::Rectangle<int> (5 + 55 * k, 0, 54, 18));
        EXPECT_EQ (boxRow.getBox (k).getBounds(), juce::Rectangle<int> (5 + 55 * k, 0, 54, 20));
    }

    // Without columns every control stacks at the left edge with no width.
    buttonRow.setColumnRects ({});
    // The height goes from 18 to 19 because JUCE does not call resized() when the size stays the
    // same.
    buttonRow.setBounds (0, 0, 890, 19);
    EXPECT_EQ (buttonRow.getButton (9).getBounds(), juce::Rectangle<int> (0, 0, 0, 19));
}

TEST_F (KitFixture, ShiftingLeftThenRightRestoresEveryRow)
{
    StepProb16Panel probRow;
    Buttonx16Panel buttonRow (0, "Acc", "tip");
    NumbBox16Panel boxRow ("Velo", "tip");

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        probRow.getSlider (k).setValue (k / 20.0);
        buttonRow.getButton (k).setToggleState (k % 3 == 0, juce::dontSendNotification);
        boxRow.getBox (k).getNumberBox().setValue (k / 16.0);
        boxRow.getBox (k).getModSlot (0).setSource (k % 5);
        // Source 0 goes with depth 0 and every other source with -0.5, so a source and a depth
        // that moved apart would show.
        boxRow.getBox (k).getModSlot (0).setDepth (k % 5 == 0 ? 0.0 : -0.5);
    }

    // Direction 0 is left: step 0 receives what step 1 held, and step 15 receives the old step 0.
    probRow.shiftSteps (0);
    buttonRow.shiftSteps (0);
    boxRow.shiftSteps (0);
    EXPECT_DOUBLE_EQ (probRow.getSlider (0).getValue(), 1 / 20.0);
    EXPECT_DOUBLE_EQ (probRow.getSlider (15).getValue(), 0.0);
    // Button 3 was lit, since 3 % 3 == 0, and its state has moved to 2.
    EXPECT_TRUE (buttonRow.getButton (2).getToggleState());
    EXPECT_EQ (boxRow.getBox (0).getModSlot (0).getSource(), 1.0);
    EXPECT_EQ (boxRow.getBox (15).getModSlot (0).getSource(), 0.0);

    // One left shift is already done. Two right shifts and one more left bring the net movement to
    // zero, so every value must be back at its own step. The second right shift goes past the
    // starting order, which covers the wrap from 15 to 0.
    for (auto direction : { 1, 1, 0 })
    {
        probRow.shiftSteps (direction);
        buttonRow.shiftSteps (direction);
        boxRow.shiftSteps (direction);
    }

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        EXPECT_DOUBLE_EQ (probRow.getSlider (k).getValue(), k / 20.0) << k;
        EXPECT_EQ (buttonRow.getButton (k).getToggleState(), k % 3 == 0) << k;
        EXPECT_DOUBLE_EQ (boxRow.getBox (k).getNumberBox().getValue(), k / 16.0) << k;
        EXPECT_EQ (boxRow.getBox (k).getModSlot (0).getSource(), (double) (k % 5)) << k;
        EXPECT_DOUBLE_EQ (boxRow.getBox (k).getModSlot (0).getDepth(), k % 5 == 0 ? 0.0 : -0.5) << k;
    }
}

TEST_F (KitFixture, ADragPaintsThePressedStateOntoTheButtonsItCrosses)
{
    Buttonx16Panel row (0, "OnOff", "tip");
    mount (row, 18);
    // Button 5 lies in the path of the drag and must stay lit, which shows that the drag paints a
    // state and does not toggle. Button 12 lies outside the path and must be left alone.
    row.getButton (5).setToggleState (true, juce::dontSendNotification);
    row.getButton (12).setToggleState (true, juce::dontSendNotification);

    const auto centreOf = [&] (int k) { return row.getButton (k).getBounds().getCentre().toFloat(); };
    const auto start = centreOf (3);
    // The press turns button 3 on, and this new state is what the drag paints.
    row.mouseDown (kitMouseEvent (row, start));

    // Wandering vertically off the row does not matter: only x is read.
    for (int k = 4; k <= 9; ++k)
        row.mouseDrag (kitMouseEvent (row, centreOf (k).withY (k % 2 == 0 ? -40.0f : 90.0f), juce::ModifierKeys::leftButtonModifier, start));

    row.mouseUp (kitMouseEvent (row, centreOf (9), {}, start));

    for (int k = 0; k < stepgrid::numSteps; ++k)
        EXPECT_EQ (row.getButton (k).getToggleState(), (k >= 3 && k <= 9) || k == 12) << k;

    // A press on a lit button paints "off"; a press in a gap changes nothing and keeps the last state.
    row.mouseDown (kitMouseEvent (row, centreOf (4)));
    row.mouseDrag (kitMouseEvent (row, centreOf (5), juce::ModifierKeys::leftButtonModifier, centreOf (4)));
    row.mouseDrag (kitMouseEvent (row, centreOf (6), juce::ModifierKeys::leftButtonModifier, centreOf (4)));
    EXPECT_FALSE (row.getButton (5).getToggleState());
    EXPECT_FALSE (row.getButton (6).getToggleState());

    // This x is the single pixel between button 0, whose last column is 58, and button 1, which
    // starts at 60.
    const juce::Point<float> gap (59.0f, 9.0f);
    row.mouseDown (kitMouseEvent (row, gap));
    // The last painted state was "off", so button 9, lit by the first drag, goes dark although
    // this press hit no button.
    row.mouseDrag (kitMouseEvent (row, centreOf (9), juce::ModifierKeys::leftButtonModifier, gap));
    EXPECT_FALSE (row.getButton (9).getToggleState());
    EXPECT_FALSE (row.getButton (0).getToggleState());
}

TEST_F (KitFixture, LockRowsWriteOnlyIntoAnOwnerOfTheirKind)
{
    struct Case { int ownerKind; int rowKind; const char* caption; bool writes; };
    // In these cases a lock is written when the caption is "Lock" and the kinds of owner and row
    // agree. Kind 1 is the exception and writes nothing even when both sides have it.
    const Case cases[] = { { 0, 0, "Lock", true }, { 2, 2, "Lock", true }, { 3, 3, "Lock", true },
                           { 3, 0, "Lock", false }, { 0, 0, "Acc", false }, { 1, 1, "Lock", false } };

    for (const auto& c : cases)
    {
        LockOwnerPanel owner (c.ownerKind);
        // A plain component between row and owner shows that the owner is found further up the
        // parent chain, not just as the direct parent.
        juce::Component middle;
        Buttonx16Panel row (c.rowKind, c.caption, "tip");
        owner.addAndMakeVisible (middle);
        middle.addAndMakeVisible (row);
        mount (row, 16);

        row.mouseDown (kitMouseEvent (row, row.getButton (6).getBounds().getCentre().toFloat()));
        // The button lights in every case; only the write into the owner depends on kind and
        // caption.
        EXPECT_TRUE (row.getButton (6).getToggleState());
        EXPECT_EQ (owner.isStepLocked (6), c.writes) << c.ownerKind << " " << c.rowKind << " " << c.caption;

        // A shift runs the writer of every button whose state changes.
        row.shiftSteps (0);
        // The lit state moved from button 6 to 5, so both changed: the lock on 6 is cleared, and 5
        // is locked where the row writes at all.
        EXPECT_FALSE (owner.isStepLocked (6));
        EXPECT_EQ (owner.isStepLocked (5), c.writes);
    }
}

TEST_F (KitFixture, ASecondAttachReplacesTheFirst)
{
    StepProb16Panel probRow;
    Buttonx16Panel buttonRow (0, "Acc", "tip");
    const auto output = errorOutputOf ([&]
    {
        probRow.attachParameters (state, "snapshot_chainer_step", 1.0);
        buttonRow.attachParameters (state, "snapshot_chainer_step");
        probRow.attachParameters (state, "seq_prob", 1.0);
        buttonRow.attachParameters (state, "seq_lock");
    });

    EXPECT_FALSE (reportsAssertion (output)) << output;
    // Both changes notify synchronously, so a binding left over from the first attach would have
    // altered its parameter before it is read below.
    probRow.getSlider (2).setValue (3.0, juce::sendNotificationSync);
    buttonRow.getButton (2).setToggleState (true, juce::sendNotificationSync);
    // The parameter names count from 1, so the control at index 2 would have written to step 3.
    EXPECT_EQ (param ("snapshot_chainer_step3"), 0.0f);
    // Unbound, the controls move freely.
    EXPECT_DOUBLE_EQ (probRow.getSlider (2).getValue(), 3.0);
    EXPECT_TRUE (buttonRow.getButton (2).getToggleState());
}

//==============================================================================
struct OctSliderTest : public KitFixture
{
    OctSlider slider;

    OctSliderTest()
    {
        // Without a text box the cells get the full 50 by 20 pixels, which makes five cells 10
        // pixels wide.
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setBounds (0, 0, 50, 20);
        // Each role has its own colour, so a single pixel tells which part was drawn there.
        slider.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xff30c060));
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::darkgrey);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::grey);
    }
};

TEST_F (OctSliderTest, APressAloneSelectsTheCellsOffset)
{
    EXPECT_EQ (slider.getMinimum(), -2.0);
    EXPECT_EQ (slider.getMaximum(), 2.0);
    // -1 means that the pointer is over no cell.
    EXPECT_EQ (slider.getHoveredCell(), -1);

    // The value is the cell index less 2: x 15 falls in cell 1 and selects -1. A press at x 60,
    // past the right edge, is held to the last cell and selects 2.
    struct Case { float x, y; double value; };
    // The hit test uses the full cell, so the gap above a shortened box still selects it.
    const Case cases[] = { { 1, 1, -2 }, { 15, 10, -1 }, { 25, 19, 0 }, { 35, 0.5f, 1 }, { 49, 10, 2 }, { 60, 10, 2 } };

    for (const auto& c : cases)
    {
        slider.mouseDown (kitMouseEvent (slider, { c.x, c.y }));
        EXPECT_EQ (slider.getValue(), c.value) << c.x;
    }

    // Dragging never changes the value.
    slider.mouseDown (kitMouseEvent (slider, { 5, 10 }));
    slider.mouseDrag (kitMouseEvent (slider, { 45, 10 }, juce::ModifierKeys::leftButtonModifier, juce::Point<float> (5, 10)));
    // The drag ended over cell 4, which stands for 2, yet the value from the press remains.
    EXPECT_EQ (slider.getValue(), -2.0);

    struct Shown { double value; int cell; };

    // A value between two cells goes to the lower one: -1.5 lies 0.5 above the minimum and gives
    // cell 0, and 0.7 lies 2.7 above it and gives cell 2. Values out of range are held to cells 0
    // and 4.
    for (const auto& s : { Shown { -1.5, 0 }, Shown { 0.7, 2 }, Shown { 9.0, 4 }, Shown { -9.0, 0 } })
        EXPECT_EQ (OctSlider::cellForValue (s.value), s.cell) << s.value;
}

TEST_F (OctSliderTest, DrawsTheSelectionAndAHoverFrame)
{
    // Value 1 is cell 3, which covers x 30 to 39, so x 35 reads the selected colour and x 5, in
    // cell 0, the unselected one.
    slider.setValue (1.0);
    EXPECT_EQ (pixelOf (slider, 35, 10), juce::Colour (0xff30c060));
    EXPECT_EQ (pixelOf (slider, 5, 10), juce::Colours::darkgrey);
    EXPECT_EQ (pixelOf (slider, 5, 1), juce::Colours::black); // above the shortest box

    // The pointer at x 15 is over cell 1, whose left edge is x 10; the hover frame is sampled
    // there, in the top row of pixels.
    slider.mouseEnter (kitMouseEvent (slider, { 15, 10 }, {}));
    EXPECT_TRUE (slider.isHovering());
    EXPECT_EQ (slider.getHoveredCell(), 1);
    // The thumb colour darkened to two thirds, at alpha 179, over the black background.
    const auto framed = pixelOf (slider, 10, 0);
    // Green is 0xc0 = 192, two thirds of it is 128, and over black that leaves 89. Red is 0x30 =
    // 48, which gives 32 and then 22. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR (framed.getGreen(), 128 * 179 / 255, 2);
    EXPECT_NEAR (framed.getRed(), 32 * 179 / 255, 2);

    slider.mouseExit (kitMouseEvent (slider, { 60, 10 }, {}));
    EXPECT_EQ (slider.getHoveredCell(), -1);
    // With the pointer gone the frame is no longer drawn, and the pixel shows the background
    // again.
    EXPECT_EQ (pixelOf (slider, 10, 0), juce::Colours::black);
}
