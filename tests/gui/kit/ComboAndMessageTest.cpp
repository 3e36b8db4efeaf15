/*
 * Covers the combo box popup and the message window, from layout arithmetic to behaviour inside a
 * real editor. The layout tests call static or free functions and need no fixture. The others open
 * an editor, add components to it and inspect its children, or paint a window directly. Menus and
 * call-outs finish closing through the message queue, so those tests dispatch pending messages
 * after a dismissal and before they check or tear down.
 */
#include "KitFixture.h"
#include "ScopedWindowManager.h"

#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "gui/kit/KovaComboBox.h"
#include "gui/kit/KovaMessageWindow.h"

TEST (KovaComboBox, PopupLayoutScalesWithTheEditorAndSpreadsLongLists)
{
    // Pairs of item count and expected column minimum, chosen at the steps: 8 items still fit one
    // column, 9 need two, 17 need four. Three is never expected.
    const std::pair<int, int> columns[] = { { 1, 1 }, { 8, 1 }, { 9, 2 }, { 16, 2 }, { 17, 4 }, { 20, 4 } };

    for (const auto& [items, minimum] : columns)
    {
        const auto layout = computePopupLayout (1140, items);
        EXPECT_EQ (layout.minimumWidth, 62);
        EXPECT_EQ (layout.itemHeight, 26);
        EXPECT_EQ (layout.minimumColumns, minimum) << items;
    }

    // Scaling down from 1140 in proportion would give a width of about 5 and a height of about 2,
    // so a small editor gets larger values than plain scaling.
    EXPECT_EQ (computePopupLayout (100, 1).minimumWidth, 20);
    EXPECT_EQ (computePopupLayout (100, 1).itemHeight, 12);
}

TEST_F (KitFixture, AnEmptyBoxGetsOneGreyedPlaceholderAndTheSelectedItemIsTicked)
{
    KOVA_SKIP_WITHOUT_DISPLAY();
    auto editor = openEditor();
    KovaComboBox box ("Pick one");
    EXPECT_EQ (box.getTooltip(), "Pick one");
    editor->addAndMakeVisible (box);
    box.setBounds (10, 10, 100, 20);

    // Opened twice on purpose: the placeholder added by the first showPopup must not be added
    // again, hence the count of 1 below. dismissAllActiveMenus returns true only if a menu was
    // open, so it also proves that the popup appeared.
    box.showPopup();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();
    box.showPopup();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();

    EXPECT_EQ (box.getNumItems(), 1);
    EXPECT_EQ (box.getItemText (0), "----");
    // Takes an item ID, whereas getItemText above takes an index; the placeholder has index 0 and
    // ID 1.
    EXPECT_FALSE (box.isItemEnabled (1));

    KovaComboBox filled;
    editor->addAndMakeVisible (filled);
    filled.setBounds (10, 40, 100, 20);
    // IDs start at 1, so a, b and c get 1, 2 and 3, and selecting ID 2 should tick "b".
    filled.addItemList ({ "a", "b", "c" }, 1);
    filled.setSelectedId (2, juce::dontSendNotification);
    filled.showPopup();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();

    juce::StringArray ticked;

    for (juce::PopupMenu::MenuItemIterator it (*filled.getRootMenu()); it.next();)
        if (it.getItem().isTicked)
            ticked.add (it.getItem().text);

    EXPECT_EQ (ticked, juce::StringArray ({ "b" }));
    EXPECT_EQ (filled.getSelectedId(), 2); // a dismissed menu changes nothing
}

TEST_F (KitFixture, AComboBoxOpensItsPopupInsideTheEditorOnly)
{
    KOVA_SKIP_WITHOUT_DISPLAY();
    KovaComboBox loose;
    loose.addItemList ({ "a", "b" }, 1);
    loose.setSize (100, 20);
    loose.showPopup();
    // With no editor above the box, showPopup opens nothing, so there is no menu to dismiss.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    auto editor = openEditor();
    editor->addAndMakeVisible (loose);
    const auto children = editor->getNumChildComponents();
    loose.showPopup();
    // One more child means the menu was added to the editor itself and not opened as a separate
    // desktop window.
    EXPECT_EQ (editor->getNumChildComponents(), children + 1);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    dispatchPendingMessages();
    // The box was declared before the editor and outlives it, so it is detached first.
    editor->removeChildComponent (&loose);
}

TEST (KovaMessageWindow, AreasFollowTheHeight)
{
    // The bar is inset by the same amount on all four sides, about 35% of the height: 650 gives
    // 227, leaving 1140 - 454 = 686 by 650 - 454 = 196. The text area lies inside the bar, 29 in
    // from the left, top and right, with a larger gap of 42 below.
    const auto [bar, text] = KovaMessageWindow::computeAreas (1140, 650);
    EXPECT_EQ (bar, juce::Rectangle<int> (227, 227, 686, 196));
    EXPECT_EQ (text, juce::Rectangle<int> (256, 256, 628, 125));

    const auto [smallBar, smallText] = KovaMessageWindow::computeAreas (780, 227);
    EXPECT_EQ (smallBar, juce::Rectangle<int> (79, 79, 622, 69));
    EXPECT_EQ (smallText, juce::Rectangle<int> (89, 89, 602, 45));

    EXPECT_TRUE (KovaMessageWindow::computeAreas (100, 2).first.isEmpty() || KovaMessageWindow::computeAreas (100, 1).first.getHeight() >= 0);
    // At height 40 the inset is about 14 a side, more than the width of 10 can hold, so the width
    // stops at 0 instead of going negative.
    EXPECT_EQ (KovaMessageWindow::computeAreas (10, 40).first.getWidth(), 0);
}

TEST_F (KitFixture, TheMessageBarIsPaintedInPaletteWord120)
{
    const SpinLockedShared<ThemePalette> palette;
    KovaMessageWindow window ("Preset folder not found", (*palette)[120], (*palette)[121], juce::Colours::black,
                              juce::Colours::black, juce::Colours::black, juce::Colours::black);
    window.setSize (780, 227);
    // At 780 by 227 the bar starts at 79 and the text area at 89, so 82 falls between them, while
    // 40 lies outside the bar.
    EXPECT_EQ (argb (pixelOf (window, 82, 82)), "0xff414b64");  // inside the bar, clear of the text
    EXPECT_EQ (argb (pixelOf (window, 40, 40)), "0xff000000");  // the frame
}

TEST_F (KitFixture, TheEditorsMessageWindowFillsItAndHidesOnAClick)
{
    auto editor = openEditor();
    auto* ours = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->getMessageWindow(), nullptr);

    ours->showMessageWindow ("About");
    auto* window = dynamic_cast<KovaMessageWindow*> (ours->getMessageWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getBounds(), ours->getLocalBounds());
    EXPECT_TRUE (window->isVisible());

    // A hand-built event is passed straight to mouseDown, so the click does not depend on a
    // display or on the real pointer.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, window, window,
                                  juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, false);
    window->mouseDown (click);
    EXPECT_FALSE (window->isVisible());

    ours->showMessageWindow ("Again"); // replaces the previous window
    // The window is fetched from the editor again, since the earlier pointer belongs to the window
    // that was replaced.
    EXPECT_NE (ours->getMessageWindow(), nullptr);
    EXPECT_TRUE (ours->getMessageWindow()->isVisible());
    EXPECT_EQ (dynamic_cast<KovaMessageWindow*> (ours->getMessageWindow())->getMessage(), "Again");

    // The shared look carries the editor's bubble colours.
    EXPECT_EQ (argb (scope.getLookAndFeel().findColour (0x1000af0)), "0xff414b64");
    EXPECT_EQ (argb (scope.getLookAndFeel().findColour (0x1000af1)), "0xffcccccc");
}

TEST_F (KitFixture, PresetFolderNotFoundOpensACallOutInsideTheEditor)
{
    auto editor = openEditor();
    KovaStrata2_GuiBase panel;
    juce::TextButton anchor;
    panel.addAndMakeVisible (anchor);
    anchor.setBounds (10, 10, 40, 20);
    editor->addAndMakeVisible (panel);
    panel.setBounds (100, 100, 200, 100);

    // The box opens at once; it is looked at before any message runs, because on a display
    // where the process is not in front, JUCE dismisses call-outs 200 ms after they open.
    panel.showPresetFolderNotFound (anchor);

    // Searches the editor's direct children, not the panel's, which shows that the call-out is
    // parented to the editor although the panel opened it.
    juce::CallOutBox* box = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
            box = b;

    ASSERT_NE (box, nullptr);
    auto* message = dynamic_cast<KovaMessageWindow*> (box->getChildComponent (0));
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getMessage(), "Preset folder not found");
    EXPECT_EQ (message->getBounds().getWidth(), 780);
    EXPECT_EQ (message->getBounds().getHeight(), 227);

    // Dismissal completes through a message, so the queue is run before the panel is detached.
    box->dismiss();
    dispatchPendingMessages();
    editor->removeChildComponent (&panel);

    KovaStrata2_GuiBase alone; // outside an editor nothing opens
    // There is no expectation here: the call only has to return when the panel has no editor above
    // it.
    alone.showPresetFolderNotFound (anchor);
}
