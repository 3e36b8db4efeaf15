/*
 * Drives the two drag rows and the shift knobs of the note echo unit with synthetic mouse events
 * and reads the resulting values back. Events go to the row component itself, not to the bar or
 * toggle under the pointer, so the row's own choice of target is what gets exercised. A press
 * starts an edit, drags carry it to other steps by their x, and the release ends it. The fixture
 * holds one unit at a fixed size because the pixel positions in the tests depend on it.
 */
#include "../kit/KitFixture.h"
#include "../kit/KitMouse.h"

#include "gui/midifx/KovaMidiFX_NoteEcho.h"
#include "midifx/MidiFxNoteEchoData.h"

namespace
{
/** The note echo unit at its worked size, its rows on the example's columns. */
struct NoteEchoRows : public ::testing::Test
{
    NoteEchoRows()
    {
        echo.resetUnit(); // switched on
        echo.setBounds (0, 0, 400, 180);

        // Bars start at zero so that a bar the row never touched can be told from one it edited.
        for (int k = 0; k < 8; ++k)
            velocity.getBar (k).setValue (0.0);
    }

    // The position is relative to the given row, not to the unit or a bar.
    juce::MouseEvent at (juce::Component& row, float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return kitMouseEvent (row, { x, y }, mods);
    }

    std::vector<double> values()
    {
        std::vector<double> v;

        for (int k = 0; k < 8; ++k)
            v.push_back (velocity.getBar (k).getValue());

        return v;
    }

    // Members are built in this order and destroyed in reverse: the look and feel scope outlives
    // the unit, the unit is built on data, and the two references can only be bound once echo
    // exists.
    KitDefaultLookAndFeelScope scope;
    MidiFxNoteEchoData data;
    KovaMidiFX_NoteEcho echo { data };
    NoteEcho_MsliderPanel& velocity = echo.getStepArea().getVelocityRow();
    NoteEcho_Buttonx16& toggles = echo.getStepArea().getOnOffRow();
};

// Bars: x = 5 + 44 (k - 1), 43 wide, 57 high; the row's drag range is 6..355.
TEST_F (NoteEchoRows, DraggingAcrossTheBarsDrawsTheEnabledOnes)
{
    echo.getRepeatKnob().setValue (3.0, juce::sendNotificationSync); // steps 1 to 4
    velocity.mouseDown (at (velocity, 20.0f, 57.0f));

    // One drag event per bar, each 7 px higher than the last. For k = 2 the pointer is at x = 115,
    // inside the third bar (93 to 136), and y = 36, so the value is 21 / 57, about 0.37.
    for (int k = 0; k < 8; ++k)
        velocity.mouseDrag (at (velocity, 27.0f + 44.0f * (float) k, 57.0f - 7.0f * (float) (k + 1)));

    velocity.mouseUp (at (velocity, 335.0f, 0.0f));

    const auto v = values();

    // One pixel of height is worth 1 / 57, about 0.0175, so the tolerance of 0.02 allows roughly
    // one pixel of rounding.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (v[(size_t) k], 7.0 * (k + 1) / 57.0, 0.02) << k;

    // The pointer crossed these bars too, but they lie beyond the enabled steps and must stay
    // exactly zero.
    for (int k = 4; k < 8; ++k)
        EXPECT_EQ (v[(size_t) k], 0.0) << k;

    EXPECT_EQ (velocity.getDragTarget(), nullptr);
}

TEST_F (NoteEchoRows, DragRulesOfTheVelocityRow)
{
    echo.getRepeatKnob().setValue (7.0, juce::sendNotificationSync);

    struct Case
    {
        const char* what;
        float pressX, dragX, dragY;
        // Index of the one bar expected to change, or -1 when none may.
        int bar;
        double value;
    };

    // The x is held to the row's range before a bar is chosen: 390 ends up in bar 7, and -30 in
    // bar 0. The y is held as well, so -40 reads as the top, 1.0, while 28.5 is half of 57 and
    // gives 0.5. Bar 0 ends before x = 48 and bar 1 starts at 49, so 48 hits neither.
    const std::vector<Case> cases {
        { "past the last bar edits the last", 340.0f, 390.0f, 28.5f, 7, 0.5 },
        { "left of the first edits the first", 10.0f, -30.0f, 0.0f, 0, 1.0 },
        { "above the row reads the top", 100.0f, 100.0f, -40.0f, 2, 1.0 },
        { "in a gap nothing", 48.0f, 48.0f, 0.0f, -1, 0.0 },
    };

    for (const auto& c : cases)
    {
        for (int k = 0; k < 8; ++k)
            velocity.getBar (k).setValue (0.0);

        velocity.mouseDown (at (velocity, c.pressX, 57.0f));
        velocity.mouseDrag (at (velocity, c.dragX, c.dragY));
        velocity.mouseUp (at (velocity, c.dragX, c.dragY));
        auto expected = std::vector<double> (8, 0.0);

        if (c.bar >= 0)
            expected[(size_t) c.bar] = c.value;

        const auto v = values();

        for (size_t k = 0; k < 8; ++k)
            EXPECT_NEAR (v[k], expected[k], 0.02) << c.what << " bar " << k;
    }

    // The wheel changes nothing.
    velocity.mouseWheelMove (at (velocity, 30.0f, 10.0f), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    // The last case left the bars at zero, so any effect of the wheel would show here.
    EXPECT_EQ (values(), std::vector<double> (8, 0.0));
}

TEST_F (NoteEchoRows, AfterClearingTheDragTargetTheBarGetsNoRelease)
{
    velocity.mouseDown (at (velocity, 30.0f, 0.0f));
    ASSERT_EQ (velocity.getDragTarget(), &velocity.getBar (0));

    // triggerClick posts its click to the message queue, so the loop has to run before the unit is
    // minimised.
    echo.getMinimiseButton().triggerClick(); // minimiseChanged clears it
    ASSERT_TRUE (runMessageLoopUntil ([this] { return echo.isMinimised(); }));
    EXPECT_EQ (velocity.getDragTarget(), nullptr);
    // The button comes up after the target is gone; the row has to cope with a release that has no
    // bar to go to.
    velocity.mouseUp (at (velocity, 30.0f, 0.0f));
    EXPECT_EQ (velocity.getDragTarget(), nullptr);
}

TEST_F (NoteEchoRows, TogglesArePaintedByDraggingAlongTheRow)
{
    echo.getRepeatKnob().setValue (1.0, juce::sendNotificationSync); // toggles 3 to 8 disabled, and still painted

    struct Case
    {
        const char* what;
        bool startOn;
        std::vector<float> dragXs;
        float dragY;
        std::vector<bool> expected;
    };

    // The press inverts toggle 0 and its new state is then painted on the toggles the drag
    // reaches: 60 is toggle 1, 110 toggle 2, 150 toggle 3. Unlike the velocity row, x is not
    // pulled back to the last step: 360 lies past toggle 7 (313 to 356), which keeps its state.
    // Returning to toggle 0 at x = 20 paints the same state again instead of inverting it twice.
    const std::vector<Case> cases {
        { "off press paints on", false, { 60.0f, 110.0f, 150.0f }, 5.0f, { true, true, true, true, false, false, false, false } },
        { "on press paints off", true, { 60.0f, 360.0f }, 5.0f, { false, false, true, true, true, true, true, true } },
        { "below the row x decides", false, { 60.0f }, 40.0f, { true, true, false, false, false, false, false, false } },
        { "a gap paints nothing", false, { 48.0f, 92.0f }, 5.0f, { true, false, false, false, false, false, false, false } },
        { "back on the first keeps it", false, { 60.0f, 20.0f }, 5.0f, { true, true, false, false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        for (int k = 0; k < 8; ++k)
            toggles.getToggle (k).setToggleState (c.startOn, juce::dontSendNotification);

        toggles.mouseDown (at (toggles, 20.0f, 5.0f));

        for (auto x : c.dragXs)
            toggles.mouseDrag (at (toggles, x, c.dragY));

        toggles.mouseUp (at (toggles, c.dragXs.back(), c.dragY));

        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (toggles.getToggle (k).getToggleState(), c.expected[(size_t) k]) << c.what << " toggle " << k;
    }

    // A press inverts a disabled toggle too.
    ASSERT_FALSE (toggles.getToggle (5).isEnabled());
    const auto before = toggles.getToggle (5).getToggleState();
    // Toggle 5 starts at 5 + 44 * 5 = 225, so this press lands 10 px inside it.
    toggles.mouseDown (at (toggles, 5.0f + 44.0f * 5.0f + 10.0f, 5.0f));
    EXPECT_NE (toggles.getToggle (5).getToggleState(), before);
}

TEST_F (NoteEchoRows, ShiftKnobsReturnToZero)
{
    auto& knob = echo.getStepArea().getShiftRow().getKnob (2);

    knob.setValue (0.6);
    knob.mouseDoubleClick (kitMouseEvent (knob, { 5.0f, 5.0f }));
    EXPECT_EQ (knob.getValue(), 0.0);

    // A negative start this time, and the other gesture: a click with Alt held resets the knob
    // just as the double click does.
    knob.setValue (-0.4);
    knob.mouseDown (kitMouseEvent (knob, { 5.0f, 5.0f },
                                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)));
    knob.mouseUp (kitMouseEvent (knob, { 5.0f, 5.0f }));
    EXPECT_EQ (knob.getValue(), 0.0);
}
}
