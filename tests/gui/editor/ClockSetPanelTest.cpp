/*
 * Checks the panel for the base clock: where its controls sit at several widths, how parameter
 * values turn into text, and that edits travel both ways between controls and parameters. The
 * fixture attaches the panel to the parameter state before each test, so a test can start from
 * either end, setting a parameter and reading the control or working the control and reading the
 * parameter. Clicks and parameter changes that arrive through messages or the follow timer need
 * the message loop to run before they are checked.
 */
#include "../kit/KitFixture.h"

#include "gui/editor/ClockSetPanel.h"

namespace
{
    struct ClockFixture : public KitFixture
    {
        ClockSetPanel panel;

        ClockFixture() { panel.attachParameters (state); }
    };

    using Bounds = juce::Rectangle<int>;
}

TEST_F (ClockFixture, LaysItsControlsOutByWidth)
{
    panel.setSize (1000, 60);
    EXPECT_EQ (panel.getCaption().getBounds(), Bounds (1, 5, 150, 22));
    EXPECT_EQ (panel.getClockControl().getBounds(), Bounds (182, 4, 282, 24));
    EXPECT_EQ (panel.getClockTypeSelector().getBounds(), Bounds (495, 4, 279, 24));
    EXPECT_EQ (panel.getChannelBox().getBounds(), Bounds (797, 4, 202, 24));
    EXPECT_EQ (panel.getHostSyncBox().getBounds(), Bounds (1, 34, 998, 22));

    auto& selector = panel.getClockTypeSelector();
    // Three buttons of 91 make 273, which leaves 3 pixels at either end of the selector's 279.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (selector.getButton (i).getBounds(), Bounds (3 + 91 * i, 1, 91, 22)) << i;

    panel.setSize (400, 60);
    EXPECT_EQ (panel.getCaption().getWidth(), 60);
    EXPECT_EQ (panel.getClockControl().getBounds(), Bounds (73, 4, 113, 24));
    EXPECT_EQ (panel.getClockTypeSelector().getBounds(), Bounds (198, 4, 111, 24));
    EXPECT_EQ (panel.getChannelBox().getBounds(), Bounds (318, 4, 81, 24));

    panel.setSize (1, 1); // nothing negative
    for (auto* c : panel.getChildren())
        EXPECT_GE (c->getWidth(), 0);
}

TEST_F (ClockFixture, ShowsTheStepLengthOfTheParameter)
{
    const char* const names[] = { "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };

    // The parameter's value is the index into the names: 5 shows "1/4". Reading the text through
    // the control's own value covers the attachment as well as the text function.
    for (int i = 0; i < 10; ++i)
    {
        setParam ("seq_clock", (float) i);
        EXPECT_EQ (panel.getClockControl().getTextFromValue (panel.getClockControl().getValue()), names[i]) << i;
    }

    // Values outside 0 to 9 are clamped to the nearest end of the list.
    EXPECT_EQ (ClockSetPanel::clockText (-3.0), "8/1");
    EXPECT_EQ (ClockSetPanel::clockText (42.0), "1/64");
    EXPECT_EQ (panel.getClockControl().getTooltip(), "Sets the base clock speed");
    EXPECT_EQ (panel.getCaption().getText(), "Clock");
}

TEST_F (ClockFixture, ChannelAndHostSyncWriteTheirParameters)
{
    auto& box = panel.getChannelBox();
    ASSERT_EQ (box.getNumItems(), 16);
    EXPECT_EQ (box.getItemText (0), "CH 1");
    EXPECT_EQ (box.getText(), "CH 1");

    // Item ids count from 1 and the parameter from 0, so id 16 writes 15, and 3 shows "CH 4"
    // below. The synchronous notification makes the write happen before the next line reads it.
    box.setSelectedId (16, juce::sendNotificationSync);
    EXPECT_EQ (param ("seq_midich"), 15.0f);

    setParam ("seq_midich", 3.0f);
    EXPECT_EQ (box.getText(), "CH 4");
    EXPECT_EQ (box.getTooltip(), "Sets the output midi channel");

    // triggerClick posts the click as a message; without the dispatch the parameter would still
    // hold its old value.
    panel.getHostSyncBox().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_clkstrthostsync"), 1.0f);
    EXPECT_EQ (panel.getHostSyncBox().getButtonText(), "Seq start pos sync to host song");
    EXPECT_EQ (panel.getHostSyncBox().getTooltip(), "If active, the start pos of the sequencer will sync to host song start pos.");
}

TEST_F (ClockFixture, ClockTypeButtonsWriteAndFollowTheParameter)
{
    auto& selector = panel.getClockTypeSelector();
    auto& triplet = selector.getButton (1);
    EXPECT_TRUE (selector.getButton (0).getToggleState());
    EXPECT_EQ (triplet.getButtonText(), "T");
    EXPECT_EQ (triplet.getTooltip(), "The clock becomes triplet notes");

    triplet.triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("seq_clktype"), 1.0f);
    EXPECT_TRUE (triplet.getToggleState());

    // Clicking it again leaves it on and writes nothing new.
    setParam ("seq_clktype", 1.0f);
    triplet.triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (triplet.getToggleState());
    EXPECT_EQ (param ("seq_clktype"), 1.0f);

    // Automation reaches the buttons through the follow timer.
    setParam ("seq_clktype", 2.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return selector.getButton (2).getToggleState(); }));
    EXPECT_FALSE (triplet.getToggleState());
    EXPECT_EQ (selector.getSelectedIndex(), 2);
}
