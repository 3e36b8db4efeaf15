/*
 * Tests the snapshot page inside an open editor: its layout, which button is lit, the key label,
 * and the copying of one snapshot onto another by drag and drop. The fixture builds the page,
 * attaches it to the parameter state and places it; tests then act through clicks, parameter sets,
 * MIDI input or direct calls of the drag callbacks, and read back toggle states, parameters and
 * stored values. Clicks and call-outs take effect later, so tests run the message queue or wait
 * before checking them. Button numbers count from 1, parameter values and snapshot arrays from 0.
 */
#include "gui/editor/KovaQuilt2_SnapMainPanel.h"
#include "LowerPageFixture.h"

namespace
{
    struct SnapPanelFixture : public LowerPageFixture
    {
        KovaQuilt2_SnapMainPanel& page = makePage();
        // Must stay declared after page: members are initialised in declaration order, and this
        // one calls through that reference.
        SnapshotButton& row = page.getSnapshotButtons();

        KovaQuilt2_SnapMainPanel& makePage()
        {
            auto p = std::make_unique<KovaQuilt2_SnapMainPanel> (processor.chainerPositionValue, midiMap);
            // Done before the move below, after which p can no longer be relied on to hold the
            // page.
            p->attachParameters (state);
            return place (std::move (p));
        }

        // Takes the number the user sees, so button (7) is getButton (6).
        SnapButtonBase& button (int number) { return row.getButton (number - 1); }

        /** Which buttons are lit, as their numbers. */
        std::vector<int> litButtons()
        {
            std::vector<int> lit;

            for (int i = 0; i < SnapButtonBase::numSnapshots; ++i)
                if (row.getButton (i).getToggleState())
                    lit.push_back (i + 1);

            return lit;
        }

        /** A drag of the given description, as the container would hand it to a target. */
        juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description, juce::Component* source)
        {
            return { description, source, {} };
        }

        /** Drops source button a on button b and waits for the question. */
        SnapButtonBase::KovaConfirmWndw* dropAndAsk (int a, int b)
        {
            // The description carries the source's number, so a drop of button 3 brings "snap3".
            button (b).itemDropped (dragOf ("snap" + juce::String (a), &button (a)));
            waitFor ([this] { return findCallOut (*editor) != nullptr; });

            // A wait that ran out, or a first child of another type, gives null, so callers check
            // the result before using it.
            if (auto* box = findCallOut (*editor))
                return dynamic_cast<SnapButtonBase::KovaConfirmWndw*> (box->getChildComponent (0));

            return nullptr;
        }

        void makeSnapshotsDiffer()
        {
            // Indices 2 and 6 are snapshots 3 and 7. One value from each parameter group is set,
            // so a copy that leaves out either group is noticed.
            processor.seqCtrlParams.snapshots[2][SeqCtrlGroup::velo].value = 0.9f;
            processor.hexaParams.snapshots[2].trigger.value = 0.25;
            processor.seqCtrlParams.snapshots[6][SeqCtrlGroup::velo].value = 0.1f;
            processor.hexaParams.snapshots[6].trigger.value = 0.75;
        }

        // The numbers are array indices: this compares snapshot 7 with snapshot 3. Exact equality
        // is enough, as a copied value is not recalculated.
        bool snapshotSixEqualsTwo()
        {
            const auto& seqCtrl = processor.seqCtrlParams.snapshots;
            const auto& hexa = processor.hexaParams.snapshots;
            return seqCtrl[6][SeqCtrlGroup::velo].value.load() == seqCtrl[2][SeqCtrlGroup::velo].value.load()
                && hexa[6].trigger.value.load() == hexa[2].trigger.value.load();
        }
    };
}

TEST_F (SnapPanelFixture, LaysOutAtItsPlaceInTheWindow)
{
    EXPECT_EQ (inWindow (page.getTitleLabel()), juce::Rectangle<int> (446, 379, 117, 18));
    EXPECT_EQ (inWindow (page.getMidiCtrlToggle()), juce::Rectangle<int> (574, 379, 18, 18));
    EXPECT_EQ (inWindow (page.getKeyLabel()), juce::Rectangle<int> (598, 379, 71, 18));
    EXPECT_EQ (page.getKeyLabel().getText(), "C1 to B1");

    // The buttons touch: the second spans 463 to 482, and the third starts at 444 + 38 = 482.
    for (int i = 0; i < SnapButtonBase::numSnapshots; ++i)
        EXPECT_EQ (inWindow (row.getButton (i)), juce::Rectangle<int> (444 + 19 * i, 403, 19, 25)) << i;

    EXPECT_EQ (inWindow (page.getChainerPanel()), juce::Rectangle<int> (687, 380, 441, 49));
}

TEST_F (SnapPanelFixture, ButtonsFollowClicksAutomationAndMidiKeys)
{
    EXPECT_EQ (litButtons(), std::vector<int> { 1 });

    button (6).triggerClick();
    // triggerClick only posts the click, so the parameter and the lit button change once the queue
    // has run.
    dispatchPendingMessages();
    EXPECT_EQ (param ("snapshot_snap"), 5.0f);
    EXPECT_EQ (litButtons(), std::vector<int> { 6 });

    // A click on the lit button changes nothing.
    button (6).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (param ("snapshot_snap"), 5.0f);

    // Automation lights "3" on the 100 ms timer, without writing anything back: a set of the
    // buttons' own would be the user's edit, and a step of the undo history.
    const auto tick = [this] { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); };
    // Takes the clicks above into the history first; left pending, they could become a step after
    // the history is cleared and fail the canUndo check.
    tick();
    processor.getUndoManager().clearUndoHistory();
    setParam ("snapshot_snap", 2.0f);
    EXPECT_TRUE (waitFor ([this] { return litButtons() == std::vector<int> { 3 }; }));
    // An edit written back by the buttons would enter the history on this tick, so the check for
    // an empty history needs it.
    tick();
    EXPECT_EQ (param ("snapshot_snap"), 2.0f);
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    // A snapshot key from the MIDI input lights its button.
    setParam ("snapshot_snapmidi", 1.0f);
    host.transport.playing = false;
    // The keys start at C1, note 36, so note 45 is the tenth key and lights button 10.
    host.addInput (host.getTimelinePosition(), juce::MidiMessage::noteOn (1, 36 + 9, (juce::uint8) 100));
    host.processBlock (512);
    EXPECT_TRUE (waitFor ([this] { return litButtons() == std::vector<int> { 10 }; }));
}

TEST_F (SnapPanelFixture, TheKeyLabelShowsWithMidiControlAndNamesTheStoredKeys)
{
    EXPECT_FALSE (page.getKeyLabel().isVisible());
    setParam ("snapshot_snapmidi", 1.0f);
    EXPECT_TRUE (page.getKeyLabel().isVisible());
    setParam ("snapshot_snapmidi", 0.0f);
    EXPECT_FALSE (page.getKeyLabel().isVisible());

    // The stored key is the first of twelve: 60 gives 60 to 71, C3 to B3. From 120 the range would
    // end at 131, so it stops at 127, G8. Values past 127 name no key.
    const std::pair<juce::var, const char*> cases[] = { { 60, "C3 to B3" }, { 120, "C8 to G8" }, { 0, "-C2 to -B2" },
                                                        { 128, "--------" }, { 129, "--------" } };

    for (const auto& [stored, text] : cases)
    {
        // The label is read straight after the set, with no messages run, so it has to follow the
        // map synchronously.
        midiMap.setProperty ("midimap_snap", stored, nullptr);
        EXPECT_EQ (page.getKeyLabel().getText(), juce::String (text)) << stored.toString();
    }

    midiMap.removeProperty ("midimap_snap", nullptr);
    EXPECT_EQ (page.getKeyLabel().getText(), "--------");
}

namespace
{
    /** A snapshot button that records the drags it would start. */
    struct RecordingSnapButton : public SnapButtonBase
    {
        using SnapButtonBase::SnapButtonBase;
        juce::StringArray started;

        void startSnapDrag (juce::DragAndDropContainer&, const juce::String& description) override { started.add (description); }
    };
}

TEST_F (SnapPanelFixture, ADragStartsOnlyAfterAHoldOfMoreThan200Ms)
{
    // The constructor takes the index from 0, hence "snap3" below.
    RecordingSnapButton held (2);
    dragHost.addAndMakeVisible (held);
    held.setBounds (10, 10, 19, 25);

    const auto press = juce::Time::getCurrentTime();
    // The press time stays fixed and only the event time moves, so a hold of any length is
    // simulated without waiting.
    const auto dragAt = [&] (int ms)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier,
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &held, &held, press + juce::RelativeTime::milliseconds (ms),
                                 { 2.0f, 2.0f }, press, 1, true);
    };

    held.mouseDrag (dragAt (150));
    // Exactly 200 ms is still too short; the limit itself does not count.
    held.mouseDrag (dragAt (200));
    EXPECT_TRUE (held.started.isEmpty());

    held.mouseDrag (dragAt (250));
    EXPECT_EQ (held.started, juce::StringArray { "snap3" });

    // Outside any drag container nothing starts.
    RecordingSnapButton loose (4);
    loose.mouseDrag (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &loose,
                                       &loose, press + juce::RelativeTime::milliseconds (300), {}, press, 1, true));
    EXPECT_TRUE (loose.started.isEmpty());
}

TEST_F (SnapPanelFixture, ButtonsTakeOtherSnapshotDragsOnly)
{
    auto& seven = button (7);
    EXPECT_TRUE (seven.isInterestedInDragSource (dragOf ("snap3", &button (3))));
    // Refused in turn: the button's own snapshot, a description of another kind, and a number
    // beyond the last snapshot.
    EXPECT_FALSE (seven.isInterestedInDragSource (dragOf ("snap7", &seven)));
    EXPECT_FALSE (seven.isInterestedInDragSource (dragOf ("Mod1", nullptr)));
    EXPECT_FALSE (seven.isInterestedInDragSource (dragOf ("snap13", nullptr)));

    seven.itemDragEnter (dragOf ("snap3", &button (3)));
    EXPECT_EQ (seven.getState(), juce::Button::buttonOver);
    seven.itemDragExit (dragOf ("snap3", &button (3)));
    EXPECT_EQ (seven.getState(), juce::Button::buttonNormal);

    // Disabling the page disables its children too, so the same drag that was accepted above is
    // now refused.
    page.setEnabled (false);
    EXPECT_FALSE (seven.isInterestedInDragSource (dragOf ("snap3", &button (3))));
    page.setEnabled (true);

    // Calls the drop directly, past the interest check, so itemDropped has to ignore a foreign
    // description by itself.
    seven.itemDropped (dragOf ("Mod1", nullptr));
    dispatchPendingMessages();
    EXPECT_EQ (findCallOut (*editor), nullptr);
}

TEST_F (SnapPanelFixture, OkCopiesTheSnapshotAndCancelDoesNot)
{
    makeSnapshotsDiffer();

    auto* question = dropAndAsk (3, 7);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getQuestion(), "Copy Snapshot from 3 into 7 ?");
    // The size is a share of 1140, cut to whole pixels: 262.2 becomes 262, and 125.4 becomes 125.
    EXPECT_EQ (question->getWidth(), (int) (0.23 * 1140));
    EXPECT_EQ (question->getHeight(), (int) (0.11 * 1140));

    question->getCancelButton().triggerClick();
    // The first call-out has to be gone before the next drop, or dropAndAsk would find the old
    // one.
    EXPECT_TRUE (waitFor ([this] { return findCallOut (*editor) == nullptr; }));
    EXPECT_FALSE (snapshotSixEqualsTwo());

    question = dropAndAsk (3, 7);
    ASSERT_NE (question, nullptr);
    question->getOkButton().triggerClick();
    EXPECT_TRUE (waitFor ([this] { return findCallOut (*editor) == nullptr; }));
    EXPECT_TRUE (snapshotSixEqualsTwo());
}
