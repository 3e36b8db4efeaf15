/*
 * Checks the row of controls under the step LFO: where they sit, how they are labelled, what they
 * ask of the frame around them, and how their state is saved and read back. The panel sits inside
 * a fake frame that records the calls it gets, and the buttons find that frame through their
 * parent components. Most tests call attach() first, which binds the controls to the mod1
 * parameters; after that, clicks, host changes and loaded trees meet in the same controls. Clicks
 * are posted as messages, so a test has to dispatch them before it looks at the records.
 */
#include "../kit/KitFixture.h"
#include "StepLfoFakeFrame.h"

#include "gui/modulation/KovaStepLfo_ControlPanel.h"

#include <cmath>

namespace
{
    using Bounds = juce::Rectangle<int>;

    /** The control panel at its size in the 1140 x 650 editor, inside a fake frame. */
    struct ControlPanelFixture : public KitFixture
    {
        ControlPanelFixture()
        {
            frame.setSize (514, 217);
            frame.addAndMakeVisible (panel);
            panel.setBounds (2, 189, 507, 25);
        }

        // Kept out of the constructor so that a test can look at the panel before it is bound, or
        // leave it unbound.
        void attach()
        {
            panel.attach (state, "mod1_slfo_start", "mod1_slfo_size", "mod1_slfo_spd", "mod1_slfo_stepratemode", "mod1_slfo_swg");
        }

        // Declared before the panel, so the panel is destroyed first and leaves its parent while
        // that still exists.
        StepLfoFakeFrame frame;
        KovaStepLfo_ControlPanel panel;
    };

    // The row buttons are children of a pair, so their own getBounds() would be relative to that
    // pair; this converts them to the panel's coordinates.
    Bounds inPanel (juce::Component& panel, juce::Component& c) { return panel.getLocalArea (&c, c.getLocalBounds()); }
}

TEST_F (ControlPanelFixture, TheControlsSitInOneRowWithThePairsUnderTheRowCaptions)
{
    const std::pair<juce::Component*, Bounds> cells[] = {
        { &panel.getMenuButton(), { 1, 3, 25, 18 } }, { &panel.getSpeedMenu(), { 57, 3, 40, 18 } },
        { &panel.getStartBox(), { 104, 3, 45, 18 } }, { &panel.getSizeBox(), { 154, 3, 45, 18 } },
        { &panel.getSwingBox(), { 204, 3, 58, 18 } }, { &panel.getRateModeToggle(), { 300, 3, 32, 18 } },
        { &panel.getArrow (0), { 481, 1, 11, 23 } },  { &panel.getArrow (1), { 493, 1, 11, 23 } }
    };

    for (const auto& [control, bounds] : cells)
        EXPECT_EQ (control->getBounds(), bounds) << control->getName();

    for (int k = 0; k < KovaStepLfo_ControlPanel::numRows; ++k)
    {
        // Pairs are 35 pixels apart: row 3 has its buttons at 444 and 459. Randomize is 14 wide
        // and Clear starts 15 further on, leaving one pixel between them.
        EXPECT_EQ (inPanel (panel, panel.getPair (k).getRandomizeButton()), Bounds (339 + 35 * k, 12, 14, 12)) << k;
        EXPECT_EQ (inPanel (panel, panel.getPair (k).getClearButton()), Bounds (354 + 35 * k, 12, 15, 12)) << k;
    }
}

TEST_F (ControlPanelFixture, AfterAttachEachControlCarriesItsParameterIdAndItsTooltip)
{
    // Before attach() the controls carry ids of their own; attaching replaces them with the
    // parameter ids checked below.
    EXPECT_EQ (panel.getStartBox().getComponentID(), "stepstart");
    EXPECT_EQ (panel.getRateModeToggle().getComponentID(), "stepratemode");
    attach();

    const std::tuple<juce::Component*, const char*, const char*> controls[] = {
        { &panel.getStartBox(), "mod1_slfo_start", "Start: Sets the start position" },
        { &panel.getSizeBox(), "mod1_slfo_size", "Size: Sets the step size" },
        { &panel.getSwingBox(), "mod1_slfo_swg", "Swing: Sets the swing depth (-100 to +100 %)" },
        { &panel.getSpeedMenu(), "mod1_slfo_spd", "Speed: Sets the running speed of the step sequencer" },
        { &panel.getRateModeToggle(), "mod1_slfo_stepratemode",
          "Step Rate Mode: Mode1 = sync to master bpm,  Mode2 = relative to the step sequencer speed" },
        { &panel.getMenuButton(), "preset", "Menu Button:" },
        { &panel.getArrow (0), "", "Shift Arrow: Shifts the step settings left/right" },
        { &panel.getPair (2).getRandomizeButton(), "", "Randomize: Randomizes target parameter velues" },
        { &panel.getPair (2).getClearButton(), "", "Clear: Clears target parameter values" }
    };

    for (const auto& [control, id, tip] : controls)
    {
        EXPECT_EQ (control->getComponentID(), id);
        // juce::Component has no tooltip setter of its own, hence the cast to the tooltip class.
        // The result is used unchecked, so the table may list only controls that derive from it.
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (control)->getTooltip(), tip) << id;
    }

    // The trailing space is part of the name.
    EXPECT_EQ (panel.getStartBox().getName(), "Start ");
    EXPECT_EQ (panel.getSizeBox().getName(), "Size ");
    EXPECT_EQ (panel.getSpeedMenu().getName(), "Loop Speed");
    EXPECT_EQ (panel.getArrow (1).getName(), "Arrow Button");
    EXPECT_EQ (panel.getArrow (0).getButtonText(), "<");
    EXPECT_EQ (panel.getMenuButton().getName(), "Menu Button");

    ASSERT_EQ (panel.getSpeedMenu().getNumItems(), 25);
    EXPECT_EQ (panel.getSpeedMenu().getItemText (0), "1/32");
    EXPECT_EQ (panel.getSpeedMenu().getItemText (24), "32/1");
    EXPECT_EQ (panel.getSpeedMenu().getText(), "1/4");
    // Size counts the steps after the first, so 15 covers the whole row of 16.
    EXPECT_DOUBLE_EQ (panel.getSizeBox().getValue(), 15.0);
}

TEST_F (ControlPanelFixture, ButtonsReachTheFrameThroughTheParentChain)
{
    attach();
    // Attaching may already have reported values to the frame, so these records start from empty.
    frame.windowTimerStarts = 0;
    frame.rateModes.clear();

    // triggerClick() just posts a message; nothing reaches the frame before the dispatch below.
    panel.getPair (1).getRandomizeButton().triggerClick();
    panel.getPair (3).getClearButton().triggerClick();
    panel.getArrow (0).triggerClick();
    panel.getArrow (1).triggerClick();
    panel.getMenuButton().triggerClick();
    panel.getRateModeToggle().triggerClick();
    dispatchPendingMessages();

    ASSERT_EQ (frame.rowCalls.size(), 2u);
    EXPECT_EQ (frame.rowCalls[0].row, 1);
    EXPECT_TRUE (frame.rowCalls[0].randomize);
    EXPECT_FLOAT_EQ (frame.rowCalls[0].amount, 1.0f);
    EXPECT_EQ (frame.rowCalls[1].row, 3);
    EXPECT_FALSE (frame.rowCalls[1].randomize);
    // The arrow's index is passed on as the direction: 0 for "<" and 1 for ">".
    EXPECT_EQ (frame.shifts, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (frame.presetMenus, 1);
    EXPECT_EQ (panel.getMenuButton().getState(), juce::Button::buttonNormal);
    EXPECT_EQ (frame.rateModes, std::vector<int> { 1 });
    // The click on the mode toggle writes the parameter as well as telling the frame.
    EXPECT_FLOAT_EQ (param ("mod1_slfo_stepratemode"), 1.0f);

    // Host changes reach the frame too: the rate mode, and Start or Size for the dimming.
    setParam ("mod1_slfo_stepratemode", 0.0f);
    EXPECT_EQ (frame.rateModes, (std::vector<int> { 1, 0 }));
    setParam ("mod1_slfo_start", 3.0f);
    setParam ("mod1_slfo_size", 4.0f);
    // One restart for Start and one for Size. Swing does not move the window of steps, so the
    // count stays at 2 after it.
    EXPECT_EQ (frame.windowTimerStarts, 2);
    setParam ("mod1_slfo_swg", 0.2f);
    EXPECT_EQ (frame.windowTimerStarts, 2);
}

// No parent and no attach() here: the test passes if the clicks find no frame and return quietly.
TEST (StepLfoControlPanel, WithoutAFrameTheButtonsDoNothing)
{
    KovaStepLfo_ControlPanel panel;
    panel.getPair (0).getClearButton().triggerClick();
    panel.getArrow (1).triggerClick();
    panel.getMenuButton().triggerClick();
    dispatchPendingMessages();
    SUCCEED();
}

TEST_F (ControlPanelFixture, ASpeedIndexBeyondTheItemsSelectsNoItem)
{
    // The menu's ids are the index plus one, and 0 means nothing selected: 24 gives id 25, while
    // 25, -1 and 1e12 give 0. The empty var stands for a missing property, which reads as index 6
    // and so id 7.
    const std::pair<juce::var, int> cases[] = { { 24, 25 }, { 0, 1 }, { 25, 0 }, { -1, 0 }, { 1e12, 0 }, { {}, 7 } };

    for (const auto& [spd, id] : cases)
    {
        // Starts from an id that no case expects, so a readState() that leaves the menu alone
        // would fail.
        panel.getSpeedMenu().setSelectedId (3, juce::dontSendNotification);
        juce::ValueTree tree ("numbsliders");

        if (! spd.isVoid())
            tree.setProperty ("spd", spd, nullptr);

        panel.readState (tree);
        EXPECT_EQ (panel.getSpeedMenu().getSelectedId(), id) << spd.toString();
    }
}

TEST_F (ControlPanelFixture, TheNumbslidersTreeRoundTripsAndUnusableValuesReadAsDefaults)
{
    attach();
    // Synchronous notifications let the change take effect before writeState() runs.
    panel.getSpeedMenu().setSelectedItemIndex (24, juce::sendNotificationSync);
    panel.getStartBox().setValue (5.0, juce::sendNotificationSync);
    panel.getRateModeToggle().setToggleState (true, juce::sendNotificationSync);
    panel.writeState();

    const auto tree = panel.getStateTree();
    EXPECT_EQ (tree.getType().toString(), "numbsliders");
    // The types are checked too: an index is stored as int, a position as double and a switch as
    // bool.
    EXPECT_TRUE (tree["spd"].isInt());
    EXPECT_EQ ((int) tree["spd"], 24);
    EXPECT_TRUE (tree["start"].isDouble());
    EXPECT_TRUE (tree["stepratemode"].isBool());
    EXPECT_TRUE (tree["swing"].isDouble());

    // Back through XML, as a file carries it.
    panel.readState (panel.createStateTree());
    EXPECT_EQ (panel.getSpeedMenu().getText(), "1/8");
    // XML keeps attributes as text, so this read has to turn strings back into numbers and
    // switches.
    panel.readState (juce::ValueTree::fromXml (*tree.createXml()));
    EXPECT_EQ (panel.getSpeedMenu().getText(), "32/1");
    EXPECT_DOUBLE_EQ (panel.getStartBox().getValue(), 5.0);
    EXPECT_TRUE (panel.getRateModeToggle().getToggleState());

    // A speed index that is no item's selects none, which the attachment turns into the
    // parameter's lowest choice; an unreadable one reads as the default.
    const struct
    {
        const char* what;
        juce::var spd, start, size, mode, swing;
        int speedIndex;
    } cases[] = { { "only start", {}, 3, {}, {}, {}, 6 },
                  { "not a number", std::nan (""), 3, std::nan (""), std::nan (""), std::nan (""), 6 },
                  { "infinite text", "inf", 3, "-inf", "inf", "inf", 6 },
                  { "out of range", 25, 3, 16, 2, 1.5, 0 },
                  { "below range", -1, 3, -1, -1, -0.5, -1 }, // the parameter is at its lowest already
                  { "not numeric", "x", "3", "big", "yes", "0.2.3x", 6 } };

    // The order of the cases matters, as they share one panel. "out of range" leaves the speed
    // parameter at its lowest choice, so in "below range" nothing changes, nothing is sent back to
    // the menu, and it stays at index -1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Moves swing and mode off their defaults, so that the defaults expected below must come
        // from the tree being read.
        panel.getSwingBox().setValue (0.7, juce::sendNotificationSync);
        panel.getRateModeToggle().setToggleState (true, juce::sendNotificationSync);

        juce::ValueTree hostile ("numbsliders");
        const std::pair<const char*, const juce::var*> props[] = { { "spd", &c.spd }, { "start", &c.start }, { "size", &c.size },
                                                                   { "stepratemode", &c.mode }, { "swing", &c.swing } };

        for (const auto& [name, value] : props)
            if (! value->isVoid())
                hostile.setProperty (name, *value, nullptr);

        panel.readState (hostile);
        // Start is usable in every case, once as the text "3": a bad neighbour must not stop it
        // from being read.
        EXPECT_DOUBLE_EQ (panel.getStartBox().getValue(), 3.0);
        EXPECT_DOUBLE_EQ (panel.getSizeBox().getValue(), 15.0);
        EXPECT_EQ (panel.getSpeedMenu().getSelectedItemIndex(), c.speedIndex);
        EXPECT_FALSE (panel.getRateModeToggle().getToggleState());
        EXPECT_DOUBLE_EQ (panel.getSwingBox().getValue(), 0.0);
        // The parameter is checked besides the control, because the host and the engine see that
        // one.
        EXPECT_TRUE (std::isfinite (param ("mod1_slfo_swg")));
        EXPECT_FLOAT_EQ (param ("mod1_slfo_size"), 15.0f);
    }

    // An invalid tree changes nothing, and the next writeState starts from a fresh tree.
    panel.getStartBox().setValue (7.0, juce::sendNotificationSync);
    panel.readState (juce::ValueTree());
    EXPECT_DOUBLE_EQ (panel.getStartBox().getValue(), 7.0);
    panel.writeState();
    EXPECT_EQ ((double) panel.getStateTree()["start"], 7.0);
}
