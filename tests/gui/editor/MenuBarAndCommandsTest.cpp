/*
 * Drives the editor's top bar and its main menu commands in a live editor, and compares the
 * outcome with the processor's state, the window's size and the texts shown. The bar tests click
 * buttons and run the message loop until the effect appears, because clicks are delivered later.
 * The command tests call handleMenuCommand directly and can check most results as soon as it
 * returns. Folders and web pages are checked through the fixture's record of what was opened.
 */
#include "PresetEditorFixture.h"

#include "gui/kit/KovaMessageWindow.h"
#include "gui/kit/laf/KovaCLAF_EditorButtons.h"

namespace
{
    using MenuBar = PresetEditorFixture;
    using Commands = PresetEditorFixture;
}

TEST_F (MenuBar, LaysOutTheControlsAtTheEditorsSize)
{
    auto& bar = menuBar();
    ASSERT_EQ (bar.getBounds().withPosition (0, 0), juce::Rectangle<int> (1140, 23));

    using B = KovaStrata2_MenuPanel;
    // Neighbours are 5 pixels apart: version ends at 176 + 86 = 262 and edition starts at 267.
    // With the two labels the row runs from 6 to 1134, which leaves 6 pixels at both ends of the
    // 1140. A new width or gap has to be carried through the later x values.
    const std::pair<B::ButtonIndex, juce::Rectangle<int>> expected[] {
        { B::version, { 176, 3, 86, 18 } }, { B::edition, { 267, 3, 103, 18 } }, { B::menu, { 375, 3, 38, 18 } },
        { B::preset, { 418, 3, 258, 18 } }, { B::previous, { 681, 3, 24, 18 } }, { B::next, { 710, 3, 24, 18 } },
        { B::save, { 739, 3, 59, 18 } },    { B::saveAs, { 803, 3, 76, 18 } },  { B::undo, { 884, 3, 51, 18 } },
        { B::redo, { 940, 3, 51, 18 } },    { B::bottom, { 996, 3, 32, 18 } },
    };

    for (const auto& [index, bounds] : expected)
        EXPECT_EQ (bar.getButton (index).getBounds(), bounds) << bar.getButton (index).getButtonText();

    EXPECT_EQ (bar.getProductLabel().getBounds(), juce::Rectangle<int> (6, 3, 165, 18));
    EXPECT_EQ (bar.getMakerLabel().getBounds(), juce::Rectangle<int> (1033, 3, 101, 18));
    EXPECT_EQ (bar.getProductLabel().getText(), "KOVA-Strata2 free");
    EXPECT_EQ (bar.getMakerLabel().getText(), "KOVA-Plugins");

    EXPECT_EQ (bar.getButton (B::version).getButtonText(), "ver 1.0.24");
    for (auto index : { B::version, B::edition })
    {
        // Both flags start as true, so the check passes only if the call clears both: clicks on
        // these two buttons go through to what lies beneath.
        bool self = true, children = true;
        bar.getButton (index).getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
    }
    EXPECT_EQ (bar.getButton (B::save).getComponentID(), "save");
    EXPECT_EQ (bar.getButton (B::save).getTooltip(), "Overwrites the existing preset");
    // Connected edges are a drawing hint for the look and do not move the button, so the 5 pixel
    // gaps stay.
    EXPECT_EQ (bar.getButton (B::next).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    // A very narrow bar runs out of room from the right, without negative widths.
    bar.setSize (120, 23);

    // The product label alone would end at 6 + 165 = 171, beyond the 120 pixels there are, so a
    // layout that subtracted widths without a limit would go below 0.
    for (int i = 0; i < B::numButtons; ++i)
        EXPECT_GE (bar.getButton ((B::ButtonIndex) i).getWidth(), 0);
}

TEST_F (MenuBar, ShowsTheModifiedMarkAfterAChangeAndNeverABlankName)
{
    auto& preset = barButton (KovaStrata2_MenuPanel::preset);
    // The unmarked name has to be seen first, or a mark already there could pass for the effect of
    // the change below.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return preset.getButtonText() == "Preset"; }));

    setParam ("seq_gate", 0.9f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return preset.getButtonText() == "Preset*"; }));

    // An empty name leaves the last text in place, mark included. The pending messages are
    // delivered before the check, so that a queued refresh would show up in it.
    processor.setPresetName ("");
    dispatchPendingMessages();
    EXPECT_EQ (preset.getButtonText(), "Preset*");
}

TEST_F (MenuBar, UndoAndRedoTakeBackAndRedoAKnobTurn)
{
    // The user drags the gate knob of the control strip.
    auto& gate = editor.getMainPanel()->getSeqModePanel()->getCtrlPanel().getHexaStrip().getKnob (3).getMainKnob();

    {
        // Sends the drag start here and the drag end when the scope closes, so that the new value
        // is framed as one gesture, as with the mouse.
        const juce::Slider::ScopedDragNotification drag (gate);
        gate.setValue (0.8, juce::sendNotificationSync);
    }

    // The history takes the edit in on the processor's hand-over timer.
    ASSERT_EQ (param ("seq_gate"), 0.8f);
    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.getUndoManager().canUndo(); }));

    // Undo must bring back 0.5, the gate's value before the drag. The value is polled because the
    // click is delivered later, and compared with a small tolerance instead of exactly.
    barButton (KovaStrata2_MenuPanel::undo).triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([this] { return std::abs (param ("seq_gate") - 0.5f) < 1.0e-4f; }));

    barButton (KovaStrata2_MenuPanel::redo).triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([this] { return std::abs (param ("seq_gate") - 0.8f) < 1.0e-4f; }));
}

TEST_F (MenuBar, BottomHidesAndRestoresTheLowerPart)
{
    auto& bottom = barButton (KovaStrata2_MenuPanel::bottom);
    EXPECT_TRUE (bottom.getToggleState());

    bottom.triggerClick();
    // Hiding the lower part takes 650 - 451 = 199 pixels off the height and leaves the width
    // alone; bottompanel in the UI state tree follows the button.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return editor.getHeight() == 451; }));
    EXPECT_EQ (editor.getWidth(), 1140);
    EXPECT_EQ ((int) processor.getUiStateTree()["bottompanel"], 0);

    bottom.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([this] { return editor.getHeight() == 650; }));
    EXPECT_EQ ((int) processor.getUiStateTree()["bottompanel"], 1);
    EXPECT_EQ (editor.getMainPanel()->getBottomBar().getBounds(), juce::Rectangle<int> (0, 629, 1140, 20));
}

// Based on KitFixture because the test owns the window and closes it midway. The question box
// takes its look from the bar and can outlive it, so it must have dropped that look by the time
// the editor is gone.
TEST_F (KitFixture, AnOpenSaveQuestionLetsGoOfTheBarsLookWhenTheEditorCloses)
{
    // Held here, so that a box still using the look after the bar has gone can be seen.
    const SpinLockedShared<KovaCLAF_PresetButton2> barLook;
    auto window = openEditor();
    auto& editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor&> (*window);
    editor.getMainPanel()->getMenuBar().confirmSave();

    // Turns null when the box is deleted, which lets the code below ask whether it still exists.
    juce::Component::SafePointer<juce::CallOutBox> box;
    for (auto* child : editor.getChildren())
        if (auto* found = dynamic_cast<juce::CallOutBox*> (child))
            box = found;

    ASSERT_NE (box.getComponent(), nullptr);
    ASSERT_EQ (&box->getLookAndFeel(), &barLook.get());

    // The modal manager deletes the box only later, after the bar and its look.
    window.reset();

    // Closing the editor may already have deleted the box; a stale look matters just for one that
    // is still alive.
    if (box != nullptr)
    {
        EXPECT_NE (&box->getLookAndFeel(), &barLook.get());
    }

    // Lets the box go before barLook and the fixture are torn down.
    runMessageLoopUntil ([&] { return box == nullptr; });
}

TEST_F (Commands, TheMainMenuListsItsGroupsInOrder)
{
    const auto menu = KovaMainMenuHandler::buildMainMenu();
    juce::StringArray entries;

    // Without the recursive flag the iterator stays on the top level, so Resize appears once, with
    // the ID 0 of a submenu entry. The second pass is recursive and finds the scales inside it.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        entries.add (item.isSeparator ? juce::String ("--") : item.text + " " + juce::String (item.itemID));
    }

    // The numbers are the IDs that handleMenuCommand receives, so this catches a renumbering as
    // well as a changed order.
    EXPECT_EQ (entries.joinIntoString ("|"),
               "Initialize All Param Values 100000003|--|Set Preset Folder Location 100000006|"
               "Open Preset Folder 100000007|--|Resize 0|--|Reset Window Size 100000014|--|"
               "Visit KOVA-Plugins 100000008|Go to Manual Page 100000009|Bug Report 100000010|--|About 100000013");

    juce::StringArray scales;

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= KovaMainMenuHandler::firstScaleCommand && it.getItem().itemID <= KovaMainMenuHandler::lastScaleCommand)
            scales.add (it.getItem().text);

    // From 50% to 200% in steps of 10% makes 150 / 10 + 1 = 16 entries.
    EXPECT_EQ (scales.size(), 16);
    EXPECT_EQ (scales[0], "50%");
    EXPECT_EQ (scales[15], "200%");
}

TEST_F (Commands, ScaleAndResetSizeTheWindow)
{
    struct Case
    {
        int command, width, height;
    };

    // Scale commands rise by 10% per ID: 100000021 is 70%, as 1140 x 0.7 = 798 and 650 x 0.7 =
    // 455. At 130% the expected height is 844, one below the exact 845. 100000014 is the reset,
    // placed after a scaled size so that it has something to undo.
    for (const auto& c : { Case { 100000021, 798, 455 }, Case { 100000027, 1482, 844 },
                           Case { 100000014, 1140, 650 }, Case { 100000034, 2280, 1300 } })
    {
        editor.handleMenuCommand (c.command);
        EXPECT_EQ (editor.getWidth(), c.width) << c.command;
        EXPECT_EQ (editor.getHeight(), c.height) << c.command;
    }

    // The stored factor is that of the last case, so the 200% case has to stay at the end.
    EXPECT_FLOAT_EQ (processor.windowScaleFactor, 2.0f);
}

TEST_F (Commands, InitialiseResetsAllButTheMidiChannelAndKeepsLockedEffects)
{
    const auto& table = processor.getParameterTable();
    setParam ("seq_midich", 5.0f);
    setParam ("seq_gate", 0.9f);
    setParam ("fx_tp", 3.0f);
    processor.setCurrentPresetPath (root.getChildFile ("x.zip").getFullPathName());
    // While the lock is 1, the effect parameter fx_tp keeps its 3. The second run, with the lock
    // at 0, resets it, which shows that the lock was what held it.
    processor.getMidiFxTree().setProperty ("midifx_lock", 1, nullptr);

    editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand);

    EXPECT_EQ (processor.getPresetName(), "init*");
    EXPECT_TRUE (processor.currentPresetPath.isEmpty());
    EXPECT_FLOAT_EQ (param ("seq_midich"), 5.0f);
    EXPECT_FLOAT_EQ (param ("fx_tp"), 3.0f);
    // The default is read from the table, so the check still holds when a default changes.
    EXPECT_FLOAT_EQ (param ("seq_gate"), table.getDefault (table.indexOf ("seq_gate")));

    processor.getMidiFxTree().setProperty ("midifx_lock", 0, nullptr);
    editor.handleMenuCommand (KovaMainMenuHandler::initialiseCommand);
    EXPECT_FLOAT_EQ (param ("fx_tp"), table.getDefault (table.indexOf ("fx_tp")));
    EXPECT_TRUE (runMessageLoopUntil ([this] { return barButton (KovaStrata2_MenuPanel::preset).getButtonText() == "init*"; }));
}

TEST_F (Commands, OpenPresetFolderOpensItOrSaysItIsMissing)
{
    editor.handleMenuCommand (KovaMainMenuHandler::openPresetFolderCommand);
    EXPECT_EQ (opened, juce::StringArray ({ root.getFullPathName() }));
    EXPECT_EQ (callOut(), nullptr);

    processor.presetLocation = root.getChildFile ("gone").getFullPathName();
    editor.handleMenuCommand (KovaMainMenuHandler::openPresetFolderCommand);
    auto* box = callOut();
    ASSERT_NE (box, nullptr);
    auto* message = findChild<KovaMessageWindow> (*box);
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getMessage(), "Preset folder not found");
    EXPECT_EQ (message->getWidth(), 780);
    EXPECT_EQ (message->getHeight(), 227);
    // Still the one entry from the first call: the missing folder was not passed on to be opened.
    EXPECT_EQ (opened.size(), 1);
}

TEST_F (Commands, WebPagesGoThroughTheOpener)
{
    for (int id : { 100000008, 100000009, 100000010 })
        editor.handleMenuCommand (id);

    // These openings are waited for, unlike the preset folder's, and must arrive in the order of
    // the commands.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return opened.size() == 3; }));
    EXPECT_EQ (opened, juce::StringArray ({ KovaMainMenuHandler::homeAddress, KovaMainMenuHandler::manualAddress,
                                            KovaMainMenuHandler::contactAddress }));

    // Pages of a domain reserved never to belong to anyone, as the LV2 URI is.
    for (const auto& address : opened)
        EXPECT_TRUE (address.startsWith ("https://kova-plugins.invalid/")) << address;
}

TEST_F (Commands, AboutCoversTheEditorUntilClicked)
{
    editor.handleMenuCommand (KovaMainMenuHandler::aboutCommand);
    auto* about = dynamic_cast<KovaMessageWindow*> (editor.getMessageWindow());
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isVisible());
    EXPECT_EQ (about->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (about->getMessage().startsWith ("KOVA-Strata2 free by KOVA-Plugins"));
    EXPECT_TRUE (about->getMessage().endsWith ("ver 1.0.24"));

    const auto centre = about->getLocalBounds().getCentre().toFloat();
    // A hand-made single click without a drag: its position and mouse-down position are the same
    // point. It goes directly to mouseDown, so the window must be hidden when that call returns.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, juce::MouseInputSource::defaultPressure,
                                  0.0f, 0.0f, 0.0f, 0.0f, about, about, juce::Time::getCurrentTime(), centre,
                                  juce::Time::getCurrentTime(), 1, false);
    about->mouseDown (press);
    EXPECT_FALSE (about->isVisible());
}
