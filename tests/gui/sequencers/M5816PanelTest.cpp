/*
 * Tests the sixteen-step panel, whose rows each hold one control per step, on the same columns.
 * Most tests work on the fixture's panel with its controls unbound, so values live in the controls
 * themselves and are compared as one text per step. Clicks and redraws are delivered later as
 * messages, which is why changes are followed by a dispatch or a wait before results are read. The
 * sub-step helpers are also tested alone, without a panel, and the last test follows a popup
 * through the closing of its editor.
 */
#include "SeqPanelFixture.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/sequencers/m5816/KovaQuilt2_M5816Panel.h"
#include "gui/sequencers/m5816/M5816Seq_StepActPopup.h"

using M5816PanelTest = SeqPanelFixture<KovaQuilt2_M5816Panel>;

TEST_F (M5816PanelTest, LaysItsRowsOutOnTheStepColumns)
{
    auto& p = *panel;
    EXPECT_EQ (p.rndPanel.getBounds(), juce::Rectangle<int> (1, 1, 35, 323));
    EXPECT_EQ (p.stepLed.getBounds(), juce::Rectangle<int> (41, 2, 879, 15));

    // Holds each row as a plain component, so rows of different types fit in one table.
    struct Row { juce::Component& row; juce::Rectangle<int> bounds; };
    const Row rows[] = { { p.pitchRow, { 36, 18, 890, 97 } },  { p.octRow, { 36, 120, 890, 17 } },
                         { p.veloRow, { 36, 142, 890, 17 } },  { p.gateRow, { 36, 164, 890, 17 } },
                         { p.stepActRow, { 36, 185, 890, 31 } }, { p.slideRow, { 36, 224, 890, 19 } },
                         { p.skipRow, { 36, 248, 890, 19 } },  { p.onOffRow, { 36, 272, 890, 19 } },
                         { p.probRow, { 36, 296, 890, 8 } },   { p.lockRow, { 36, 309, 890, 15 } } };

    for (const auto& r : rows)
        EXPECT_EQ (r.row.getBounds(), r.bounds) << r.row.getBounds().toString();

    // The first two steps prove the spacing of 55 and the last one the far end: 41 + 55 * 15 + 54
    // = 920, which is also where the LED strip ends (41 + 879).
    for (int k : { 0, 1, 15 })
    {
        // These are panel coordinates, not the row's own: the knob's 23 lies 5 below the pitch
        // row's top of 18.
        EXPECT_EQ (boundsOf (p.pitchRow.getKnob (k)), juce::Rectangle<int> (41 + 55 * k, 23, 54, 72)) << k;
        EXPECT_EQ (boundsOf (p.pitchRow.getNoteLabel (k)), juce::Rectangle<int> (42 + 55 * k, 96, 52, 19)) << k;
        EXPECT_EQ (boundsOf (p.stepActRow.getUnit (k)), juce::Rectangle<int> (42 + 55 * k, 185, 52, 31)) << k;
    }

    const int rndY[] = { 42, 118, 143, 166, 199, 227, 248, 269, 290 };

    // The first five buttons are taller than the remaining ones, so the height switches at index
    // 5.
    for (int k = 0; k < M5816Seq_RndPanel::numRndButtons; ++k)
        EXPECT_EQ (boundsOf (p.rndPanel.getRndButton (k)), juce::Rectangle<int> (4, rndY[k], 29, k < 5 ? 19 : 15)) << k;

    EXPECT_EQ (boundsOf (p.rndPanel.getLeftArrow()), juce::Rectangle<int> (4, 8, 14, 16));
    EXPECT_EQ (p.stepActRow.getUnit (3).getPopupSize(), juce::Rectangle<int> (0, 0, 156, 86));
}

TEST (M5816RndPanel, PlacesItsButtonsInATallStrip)
{
    const KitDefaultLookAndFeelScope scope;
    M5816Seq_RndPanel strip;
    // Without a panel the strip lays itself out from its own size: the buttons take 40 - 2 * 4 =
    // 32 pixels, and the two 16 pixel arrows split that width, meeting at x = 20.
    strip.setBounds (0, 0, 40, 1000);

    const int y[] = { 130, 365, 440, 513, 615, 700, 769, 838, 907 };

    for (int k = 0; k < M5816Seq_RndPanel::numRndButtons; ++k)
        EXPECT_EQ (strip.getRndButton (k).getBounds(), juce::Rectangle<int> (4, y[k], 32, k < 5 ? 60 : 48)) << k;

    EXPECT_EQ (strip.getLeftArrow().getBounds(), juce::Rectangle<int> (4, 23, 16, 52));
    EXPECT_EQ (strip.getRightArrow().getBounds(), juce::Rectangle<int> (20, 23, 16, 52));

    // Outside a panel the arrows do nothing.
    strip.getLeftArrow().triggerClick();
    // triggerClick only posts the click, so without this dispatch the arrow's handler would not
    // have run by the end of the test.
    dispatchPendingMessages();
}

TEST_F (M5816PanelTest, AttachingBindsNothingAndTheRowsHoldTheirDefaults)
{
    // The fixture keeps the error output produced while attaching; an assertion raised there would
    // show up in it.
    EXPECT_FALSE (reportsAssertion (attachOutput)) << attachOutput;

    auto& p = *panel;
    EXPECT_EQ (p.octRow.getNumber(), 0.0);
    EXPECT_EQ (p.veloRow.getNumber(), 0.625);
    EXPECT_EQ (p.gateRow.getNumber(), 0.5);
    EXPECT_EQ (p.probRow.getNumber(), 1.0);
    EXPECT_EQ (p.pitchRow.getNoteLabel (4).getText(), "C");

    // Unbound, a count box selects nothing, which reads as "/4".
    auto& unit = p.stepActRow.getUnit (4);
    EXPECT_EQ (unit.getCountBox().getSelectedId(), 0);
    EXPECT_EQ (unit.getCaption(), "Count /4");
    EXPECT_EQ (unit.getCells().size(), 4);

    struct Tip { Buttonx16Panel& row; const char* tooltip; };
    const Tip tips[] = { { p.skipRow, "Set the step skip on/off" }, { p.slideRow, "Set the step slur/tie on/off" },
                         { p.onOffRow, "Set the step on/off" },
                         { p.lockRow, "If lock is active, this step will ignore randomize action" } };

    // One button stands for its row here; the tooltips of the others are not compared.
    for (const auto& t : tips)
        EXPECT_EQ (t.row.getButton (2).getTooltip(), t.tooltip);

    EXPECT_EQ (p.octRow.getBox (0).getNumberBox().getTooltip(), "Set the step octave value in +/- 2 octave range");
    EXPECT_EQ (p.pitchRow.getKnob (0).getMainKnob().getTooltip(), "Set the pitch value");
}

namespace
{
    /** Every value of one step of every M5816 row, as text. */
    std::string stepValues (KovaQuilt2_M5816Panel& p, int k)
    {
        // The size has to agree with the number of values getAllValues writes.
        double pitch[5];
        p.pitchRow.getKnob (k).getAllValues (pitch);
        auto& unit = p.stepActRow.getUnit (k);
        juce::String s;

        for (auto v : pitch)
            s << v << " ";

        // Toggle states are cast to int so that they appear as 0 or 1. The panel's own
        // isStepLocked is added beside the lock button, so a shift that moves one without the
        // other is caught.
        s << p.octRow.getBox (k).getNumberBox().getValue() << " " << p.veloRow.getBox (k).getNumberBox().getValue() << " "
          << p.gateRow.getBox (k).getNumberBox().getValue() << " " << p.probRow.getSlider (k).getValue() << " "
          << (int) p.slideRow.getButton (k).getToggleState() << (int) p.skipRow.getButton (k).getToggleState()
          << (int) p.onOffRow.getButton (k).getToggleState() << (int) p.lockRow.getButton (k).getToggleState()
          << (int) p.isStepLocked (k) << " count " << unit.getCountBox().getSelectedId() << " ";

        // Runs over the full number of sub-steps, not just those in the current count, so toggles
        // out of use are compared as well.
        for (int j = 0; j < substeps::maxSubSteps; ++j)
            s << (int) unit.getSubStepButton (j).getToggleState();

        for (int j = 0; j < substeps::maxJoins; ++j)
            s << (int) unit.getJoinButton (j).getToggleState();

        return s.toStdString();
    }

    // The index in the result is the step, so a shift can be checked by comparing entries at
    // different positions.
    std::vector<std::string> allValues (KovaQuilt2_M5816Panel& p)
    {
        std::vector<std::string> values;

        for (int k = 0; k < stepgrid::numSteps; ++k)
            values.push_back (stepValues (p, k));

        return values;
    }
}

TEST_F (M5816PanelTest, ShiftingCarriesEveryRowAndGoesBack)
{
    auto& p = *panel;

    for (int k = 0; k < stepgrid::numSteps; ++k)
    {
        // Pitch repeats after 13 steps and octave after 5, but the probability k / 16 below is
        // different for each step, so no two steps share the same text and a wrong shift cannot go
        // unnoticed.
        p.pitchRow.getKnob (k).getMainKnob().setValue (k % 13);
        p.octRow.getBox (k).getNumberBox().setValue (k % 5 - 2);
        p.probRow.getSlider (k).setValue (k / 16.0);
        p.slideRow.getButton (k).setToggleState (k % 3 == 0, juce::sendNotificationSync);
        // The lock is clicked, not set, so that the panel's handler runs and isStepLocked follows.
        // Like the second click on step 5 further down, it toggles.
        p.lockRow.getButton (k).triggerClick();
    }

    // The first round of clicks must have run before step 5 is clicked again, so that the second
    // click unlocks it.
    dispatchPendingMessages();
    p.lockRow.getButton (5).triggerClick();
    auto& unit = p.stepActRow.getUnit (2);
    // Count id 1 has four cells, so sub-step index 2 and join index 1 are both in use.
    unit.getCountBox().setSelectedId (1);
    unit.getSubStepButton (2).setToggleState (true, juce::sendNotificationSync);
    unit.getJoinButton (1).setToggleState (true, juce::sendNotificationSync);
    p.pitchRow.getKnob (2).getModSlot (0).setSource (3);
    dispatchPendingMessages();

    // Taken after the dispatch above, otherwise changes still pending would look like an effect of
    // the shift.
    const auto before = allValues (p);
    EXPECT_FALSE (p.isStepLocked (5));
    EXPECT_TRUE (p.isStepLocked (6));

    p.rndPanel.getLeftArrow().triggerClick();
    dispatchPendingMessages();
    auto shifted = allValues (p);
    // The left arrow gives each step the values of the one after it, and the last step takes those
    // of the first.
    EXPECT_EQ (shifted[1], before[2]);
    EXPECT_EQ (shifted[15], before[0]);
    EXPECT_EQ (p.stepActRow.getUnit (1).getCaption(), "Count /4");

    p.rndPanel.getRightArrow().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (allValues (p), before);

    // Sixteen shifts by one go full circle, so the direction of a positive shift does not matter
    // here.
    for (int i = 0; i < stepgrid::numSteps; ++i)
        p.shiftSteps (1);

    dispatchPendingMessages();
    EXPECT_EQ (allValues (p), before);
}

TEST_F (M5816PanelTest, TheRButtonsChangeNothing)
{
    auto& p = *panel;
    // A pitch other than the default, so that both clearing and randomising would show.
    p.pitchRow.getKnob (3).getMainKnob().setValue (7);
    const auto before = allValues (p);

    for (int k = 0; k < M5816Seq_RndPanel::numRndButtons; ++k)
        for (auto mods : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier })
            press (p.rndPanel.getRndButton (k), { 5.0f, 5.0f }, mods);

    dispatchPendingMessages();
    EXPECT_EQ (allValues (p), before);
}

TEST (M5816SubSteps, CountsCaptionsAndCells)
{
    struct Case { int id; const char* caption; int cells; };
    // Id 0 means nothing is selected and is treated like id 1. An id past the list, such as 9,
    // falls back to the last entry, x4.
    const Case cases[] = { { 0, "Count /4", 4 }, { 1, "Count /4", 4 }, { 2, "Count /3", 3 }, { 3, "Count /2", 2 },
                           { 4, "Count x1", 1 }, { 5, "Count x2", 2 }, { 6, "Count x3", 3 }, { 7, "Count x4", 4 },
                           { 9, "Count x4", 4 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (substeps::captionFor (substeps::countIndexOf (c.id)), c.caption) << c.id;
        EXPECT_EQ (substeps::cellsFor (substeps::countIndexOf (c.id)), c.cells) << c.id;
    }
}

TEST (M5816SubSteps, JoinedCellsMakeOneBlockInTheStateOfItsFirst)
{
    const auto bg = juce::Colour (0xff303030);
    const auto drawn = bg.brighter (1.1f);
    // The cells span x from 10.5 to 30.5 and from 40.5 to 60.5. Pixel 35 is therefore in the gap,
    // 20 and 50 are the cell centres, and row 10 holds the top outline.
    const juce::Array<juce::Rectangle<float>> cells (juce::Rectangle<float> (10.5f, 10.5f, 20.0f, 10.0f), juce::Rectangle<float> (40.5f, 10.5f, 20.0f, 10.0f));
    const auto pixel = [] (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); };

    // "/2" with join 1 on and sub-step 1 off: one outlined block over both cells and the gap.
    substeps::States joined;
    // Sub-step 2 is switched on below, yet the block stays hollow, because a joined block takes
    // the state of its first cell.
    joined.joined[0] = true;
    joined.on[1] = true;
    const auto merged = substeps::render (80, 30, bg, cells, joined);
    // The top outline crosses the gap; this is the pixel that tells a joined block from two
    // separate ones.
    EXPECT_EQ (pixel (merged, 35, 10), drawn.getARGB());
    EXPECT_EQ (pixel (merged, 20, 15), bg.getARGB());
    EXPECT_EQ (pixel (merged, 50, 15), bg.getARGB());
    // The second cell's left edge would be here; inside a joined block it must not be drawn.
    EXPECT_EQ (pixel (merged, 40, 15), bg.getARGB());

    // Apart: cell 1 alone, outlined, and cell 2 filled; nothing over the gap.
    substeps::States apart;
    apart.on[1] = true;
    const auto separate = substeps::render (80, 30, bg, cells, apart);
    EXPECT_EQ (pixel (separate, 35, 10), bg.getARGB());
    EXPECT_EQ (pixel (separate, 20, 15), bg.getARGB());
    EXPECT_EQ (pixel (separate, 50, 15), drawn.getARGB());

    // One cell is always filled.
    const auto single = substeps::render (80, 30, bg, juce::Array<juce::Rectangle<float>> (cells[0]), {});
    // Filled even though the default states leave the first sub-step off.
    EXPECT_EQ (pixel (single, 20, 15), drawn.getARGB());
}

TEST_F (M5816PanelTest, TheUnitRedrawsAfterItsControlsSettle)
{
    auto& unit = panel->stepActRow.getUnit (7);
    EXPECT_EQ (unit.getCells().size(), 4);

    unit.getCountBox().setSelectedId (2);
    unit.getJoinButton (0).setToggleState (true, juce::sendNotificationSync);
    // Still the old picture: the redraw is deferred, so several changes in a row lead to a later
    // one. This check must come before the message loop runs.
    EXPECT_EQ (unit.getCells().size(), 4);
    // Waits for the cells themselves: three for "/3", less the one the join has merged into its
    // neighbour.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return unit.getCells().size() == 3; }));
    EXPECT_EQ (unit.getCaption(), "Count /3");
}

namespace
{
    /** The popup as the unit builds it, laid out at the unit's popup size. */
    std::unique_ptr<M5816Seq_StepActUnit::StepActPopupWndw> makePopup (M5816Seq_StepActUnit& unit)
    {
        // Built directly and owned by the test, with no call-out box around it, so its size must
        // be set by hand.
        auto popup = std::make_unique<M5816Seq_StepActUnit::StepActPopupWndw> (1, unit);
        popup->setSize (unit.getPopupSize().getWidth(), unit.getPopupSize().getHeight());
        return popup;
    }
}

TEST_F (M5816PanelTest, ThePopupShowsTheTogglesOfTheCount)
{
    auto& unit = panel->stepActRow.getUnit (0);
    // Set before the popup is built, since the popup takes its first count from the unit; no
    // notification is needed for that.
    unit.getCountBox().setSelectedId (4, juce::dontSendNotification);
    auto popup = makePopup (unit);
    auto& w = *popup;

    EXPECT_EQ (w.getCaption().getText(), "Step Count");
    EXPECT_EQ (w.getCaption().getBounds(), juce::Rectangle<int> (15, 7, 69, 14));
    EXPECT_EQ (w.getCloseButton().getBounds(), juce::Rectangle<int> (139, 1, 16, 16));
    EXPECT_EQ (w.getCountBox().getBounds(), juce::Rectangle<int> (93, 6, 36, 16));
    EXPECT_EQ (w.getCountBox().getText(), "x1");

    // With "x1" there is one cell, which has no on and off state to choose, so no toggle is shown.
    for (int k = 0; k < substeps::maxSubSteps; ++k)
        EXPECT_FALSE (w.getSubStepButton (k).isVisible()) << k;

    EXPECT_TRUE (w.getPreview().isValid());

    w.getCountBox().setSelectedId (1);
    // The toggles appear with the deferred update, so the bounds below are read only after waiting
    // for the last of the four.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return w.getSubStepButton (3).isVisible(); }));

    for (int k = 0; k < substeps::maxSubSteps; ++k)
    {
        EXPECT_EQ (w.getSubStepButton (k).getBounds(), juce::Rectangle<int> (14 + 33 * k, 43, 27, 15)) << k;
        EXPECT_EQ (w.getSubStepButton (k).getButtonText(), "onoff");
    }

    for (int k = 0; k < substeps::maxJoins; ++k)
    {
        // Each join button starts 13 pixels right of its sub-step button and reaches across the 6
        // pixel gap into the next one: 27 to 54 over a gap from 41 to 47.
        EXPECT_EQ (w.getJoinButton (k).getBounds(), juce::Rectangle<int> (27 + 33 * k, 63, 27, 12)) << k;
        EXPECT_TRUE (w.getJoinButton (k).isVisible());
    }

    // Unbound, the popup's choices reach the unit.
    EXPECT_EQ (unit.getCountBox().getSelectedId(), 1);
    w.getJoinButton (1).triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (unit.getJoinButton (1).getToggleState());

    w.getCountBox().setSelectedId (3);
    // "/2" leaves two cells and so a single join between them; the third sub-step and the second
    // join disappear.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! w.getSubStepButton (2).isVisible(); }));
    EXPECT_FALSE (w.getJoinButton (1).isVisible());
    EXPECT_TRUE (w.getJoinButton (0).isVisible());
}

TEST_F (KitFixture, APopupOpenWhenTheEditorClosesLeavesItsUnitAlone)
{
    auto editor = openEditor();
    auto* seqMode = findChild<KovaQuilt2_SeqModeMainPanel> (*editor);
    // Must stop the test here, because the pointer is used on the next lines.
    ASSERT_NE (seqMode, nullptr);

    // The panel is held off screen; placed in the editor, its units open their editor there.
    auto& m5816 = seqMode->getM5816Panel();
    editor->addAndMakeVisible (m5816);
    m5816.setBounds (198, 33, 932, 328);
    auto& unit = m5816.stepActRow.getUnit (3);
    SeqPanelFixture<KovaQuilt2_M5816Panel>::press (unit, { 10.0f, 10.0f });

    // A SafePointer becomes null when its component is deleted, so the test can keep asking about
    // the popup after the editor has gone.
    juce::Component::SafePointer<juce::Component> popup (unit.getOpenPopup());
    ASSERT_NE (popup.getComponent(), nullptr);
    EXPECT_NE (popup->findParentComponentOfClass<juce::CallOutBox>(), nullptr);
    EXPECT_EQ (unit.getOpenPopup()->getOwner(), &unit);

    // Destroys the editor while its error output is being recorded. From here on seqMode, m5816
    // and unit must not be used, as they refer into the editor; the test continues with the popup
    // pointer alone.
    const auto output = errorOutputOf ([&] { editor = {}; });
    EXPECT_FALSE (reportsAssertion (output)) << output;

    // The popup may already be gone, which is fine. If it survives, it must have dropped its owner
    // and its bindings, since both would point to things that no longer exist.
    if (popup.getComponent() != nullptr)
    {
        auto* w = dynamic_cast<M5816Seq_StepActUnit::StepActPopupWndw*> (popup.getComponent());
        EXPECT_EQ (w->getOwner(), nullptr);
        EXPECT_FALSE (w->hasBindings());
    }

    // The popup's deletion may take further messages, so the loop runs until the pointer turns
    // null; a popup that stays alive fails here.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return popup.getComponent() == nullptr; }));
}
