/*
 * Checks three lower pages inside the opened editor: where each one sits in the window, that a
 * snapshot copy asks first and then changes the processor's data, and that a key choice in the map
 * window reaches the pages. The tests reach the pages through the sequencer-mode panel and select
 * a page's tab before they use it. Clicks travel through the message queue, so their effects are
 * waited for, while direct calls are checked at once.
 */
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/KovaTarn2_MidiMapPanel.h"
#include "gui/editor/MyDocumentWindowForMap.h"
#include "LowerPageFixture.h"

namespace
{
    struct InEditorFixture : public KitFixture
    {
        OpenEditor editor = openEditor();
        // Must stay below editor: members initialise in declaration order, and this reference
        // points into the open editor.
        KovaQuilt2_SeqModeMainPanel& panel = *dynamic_cast<Kovastrata2_freeAudioProcessorEditor&> (*editor).getMainPanel()->getSeqModePanel();

        InEditorFixture() { dispatchPendingMessages(); }
        // The map window test clears the trigger key in the shared tree, while the page test
        // expects the default C2.
        ~InEditorFixture() override { restoreDefaultMidiMap (processor.midiMapStateTree); }

        juce::Rectangle<int> inWindow (juce::Component& c) const { return editor->getLocalArea (&c, c.getLocalBounds()); }
    };
}

TEST_F (InEditorFixture, EachLowerPageShowsInItsPlaceAt1140x650)
{
    ASSERT_EQ (editor->getBounds().getWidth(), 1140);
    ASSERT_EQ (editor->getBounds().getHeight(), 650);

    panel.selectLowerTab (1);
    auto& snap = panel.getSnapshotPanel();
    EXPECT_EQ (inWindow (snap), lowerPageBounds);
    EXPECT_EQ (inWindow (snap.getTitleLabel()), juce::Rectangle<int> (446, 379, 117, 18));
    EXPECT_EQ (inWindow (snap.getSnapshotButtons().getButton (11)), juce::Rectangle<int> (653, 403, 19, 25));
    EXPECT_EQ (inWindow (snap.getChainerPanel().getPositionStrip()), juce::Rectangle<int> (688, 401, 439, 2));
    // Step boxes are 27 wide without gaps: box 15 starts at 691 + 405 = 1096 and ends at 1123,
    // inside the page's right edge of 436 + 694 = 1130.
    EXPECT_EQ (inWindow (snap.getChainerPanel().getStepPanel().getStepBox (15)), juce::Rectangle<int> (691 + 27 * 15, 405, 27, 22));

    panel.selectLowerTab (2);
    auto& trig = panel.getMidiTriggerPanel();
    EXPECT_EQ (inWindow (trig), lowerPageBounds);
    EXPECT_EQ (inWindow (trig.getNoteLabel()), juce::Rectangle<int> (590, 401, 107, 26));
    EXPECT_EQ (trig.getNoteLabel().getText(), "C2");
    EXPECT_EQ (inWindow (*trig.getModeSelector().getButton (2)).getX(), 536);

    panel.selectLowerTab (3);
    auto& map = panel.getMidiMapPanel();
    EXPECT_EQ (inWindow (map), lowerPageBounds);
    EXPECT_EQ (inWindow (map.getMapEditorButton()), juce::Rectangle<int> (623, 392, 83, 25));
    // The default keys 60, 36 and 48 read as C3, C1 and C2, so key 60 is named C3 here.
    EXPECT_EQ (map.getSummaryTexts(), (juce::StringArray { "C3 to C5", "C1 to B1", "C2" }));
}

TEST_F (InEditorFixture, ACopyDropsThroughTheSequencerModePanel)
{
    panel.selectLowerTab (1);
    auto& buttons = panel.getSnapshotPanel().getSnapshotButtons();
    EXPECT_EQ (juce::DragAndDropContainer::findParentDragContainerFor (&buttons.getButton (2)),
               static_cast<juce::DragAndDropContainer*> (&panel));

    processor.seqCtrlParams.snapshots[2][SeqCtrlGroup::velo].value = 0.9f;
    // The drop is handed straight to the target, without a mouse drag. Indices count from 0 and
    // the question from 1, so buttons 2 and 6 are snapshots 3 and 7.
    buttons.getButton (6).itemDropped ({ "snap3", &buttons.getButton (2), {} });
    ASSERT_TRUE (runMessageLoopUntil ([this] { return findCallOut (*editor) != nullptr; }));

    auto* box = findCallOut (*editor);
    EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xffd35c37));
    EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xffedbdaf));
    auto* question = dynamic_cast<SnapButtonBase::KovaConfirmWndw*> (box->getChildComponent (0));
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getQuestion(), "Copy Snapshot from 3 into 7 ?");

    question->getOkButton().triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([this] { return findCallOut (*editor) == nullptr; }));
    EXPECT_EQ (processor.seqCtrlParams.snapshots[6][SeqCtrlGroup::velo].value.load(), 0.9f);
}

TEST_F (InEditorFixture, MapEditorOpensTheWindowOverThePanels)
{
    panel.selectLowerTab (3);
    panel.getMidiMapPanel().getMapEditorButton().triggerClick();
    auto* window = dynamic_cast<Kovastrata2_freeAudioProcessorEditor&> (*editor).getMapWindow();
    ASSERT_NE (window, nullptr);
    // A button's click arrives through the message queue.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return window->getParentComponent() == editor.get(); }));
    // The window is a child of the editor, so its bounds are relative to it and centred: 137 + 376
    // / 2 = 325, half of 650.
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (69, 137, 1003, 376));

    // A choice in the window reaches the pages through the shared tree.
    auto* content = dynamic_cast<KovaTarn2_MidiMapPanel*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    // The synchronous notification runs the list's listeners before the call returns, so the
    // trigger page can be checked at once; the map page's summary is waited for.
    content->getList (2).setSelectedId (KovaTarn2_MidiMapPanel::noKeyItemId, juce::sendNotificationSync);
    EXPECT_EQ (panel.getMidiTriggerPanel().getNoteLabel().getText(), "--");
    EXPECT_TRUE (runMessageLoopUntil ([this] { return panel.getMidiMapPanel().getSummaryTexts()[2] == "--------"; }));
}
