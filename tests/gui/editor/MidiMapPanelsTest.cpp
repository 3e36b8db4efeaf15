/*
 * Exercises the MIDI map in two settings: the panel with its three note lists and keyboard picture
 * on its own, then the lower page that sums up the stored keys and opens the map window inside the
 * editor. Values travel through the properties "midimap_tp", "midimap_snap" and "midimap_trig" of
 * one value tree, which the tests write directly or through a list and then read back from the
 * tree, the processor, the texts or a rendered image. List notices, button clicks and image
 * updates arrive as messages, so a test must dispatch messages or wait before it checks their
 * effect.
 */
#include "gui/editor/KovaQuilt2_MidiMapMainPanel.h"
#include "gui/editor/KovaTarn2_MidiMapPanel.h"
#include "gui/editor/MyDocumentWindowForMap.h"
#include "LowerPageFixture.h"

namespace
{
    struct MapPanelFixture : public KitFixture
    {
        // A ValueTree copy refers to the same shared data, so writes through this member reach the
        // processor's tree. It must be declared ahead of the panel, which is initialised from it.
        juce::ValueTree midiMap = processor.midiMapStateTree;
        KovaTarn2_MidiMapPanel panel { midiMap };

        MapPanelFixture()
        {
            // The map window below is 1003 by 376; taking off 26 gives the panel a height of 350.
            panel.setSize (1003, 376 - 26);
            dispatchPendingMessages(); // the lists' asynchronous selection notices
        }

        // The tests write into the processor's own tree, so the default keys go back afterwards.
        // The destructor body runs before the members go, so the panel still exists while they
        // change.
        ~MapPanelFixture() override { restoreDefaultMidiMap (midiMap); }
    };
}

TEST_F (MapPanelFixture, ListsOfferTheirNotesThenNoKey)
{
    // Each row holds the list index, its name, its item count and the text selected by default.
    // The count includes the closing "----": 129 is the 128 MIDI notes plus that entry.
    const std::tuple<int, const char*, int, const char*> cases[] = { { 0, "Midi Transp", 10, "C3" },
                                                                    { 1, "Midi Snapshot", 122, "C1" },
                                                                    { 2, "Midi Trig", 129, "C2" } };

    for (const auto& [index, name, items, selected] : cases)
    {
        auto& list = panel.getList (index);
        EXPECT_EQ (list.getName(), juce::String (name));
        EXPECT_EQ (list.getNumItems(), items) << name;
        EXPECT_EQ (list.getText(), juce::String (selected)) << name;
        EXPECT_EQ (list.getItemText (items - 1), "----");
        // An id is the note number plus one, because a ComboBox uses id 0 for no selection. The
        // no-key entry has id 129 in each list, however many notes come before it.
        EXPECT_EQ (list.getItemId (items - 1), 129);
        EXPECT_EQ (list.getItemText (0), "-C2");
        EXPECT_EQ (list.getItemId (0), 1);
    }

    EXPECT_EQ (panel.getList (0).getItemText (8), "C6") << "the transpose list ends at note 96";
    EXPECT_EQ (panel.getSectionLabel (1).getText(), "Snapshot Change (Uses 12 keys)");
    // Both flags start as true, so the check below passes only if the call really sets them to
    // false.
    bool clicks = true, childClicks = true;
    panel.getKeyboard().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the keyboard is a picture";
}

TEST_F (MapPanelFixture, TheKeyboardShowsAllNotesWithFullLengthBlackKeysAndNoLabels)
{
    juce::MidiKeyboardComponent& keyboard = panel.getKeyboard();
    EXPECT_EQ (keyboard.getRangeStart(), 0);
    EXPECT_EQ (keyboard.getRangeEnd(), 127);
    EXPECT_EQ (keyboard.getBlackNoteLengthProportion(), 1.0f);
    EXPECT_FALSE (keyboard.getWantsKeyboardFocus());
    EXPECT_EQ (keyboard.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId), juce::Colour (0xffe4dd43));
    EXPECT_TRUE (keyboard.findColour (juce::MidiKeyboardComponent::textLabelColourId).isTransparent());

    // Every white key fits: the last one ends at the keyboard's right edge.
    EXPECT_NEAR (keyboard.getKeyStartPosition (127) + keyboard.getKeyWidth(), (float) keyboard.getWidth() - 1.0f, 1.0f);

    // Just above the separator line along the bottom, a row still crosses the black key C#
    // as well as the white key C beside it.
    const auto image = keyboard.createComponentSnapshot (keyboard.getLocalBounds());
    const auto bottom = keyboard.getHeight() - 3;
    // Gives the x position halfway across a stretch of the given width from the key's left edge.
    // For C# that is 0.35 of a white key in; for C it is 0.15, which stays left of where C#
    // begins.
    const auto centreOf = [&] (int note, float width) { return (int) (keyboard.getKeyStartPosition (note) + width * 0.5f); };
    EXPECT_EQ (argb (image.getPixelAt (centreOf (61, keyboard.getKeyWidth() * 0.7f), bottom)), "0xff040404");
    EXPECT_EQ (argb (image.getPixelAt (centreOf (60, keyboard.getKeyWidth() * 0.3f), bottom)), "0xffdddddd");
}

TEST_F (MapPanelFixture, AChoiceIsStoredAndActsAtOnceAndNoKeyStores128)
{
    auto& trig = panel.getList (2);
    // Item 65 stands for note 64. The synchronous notification runs the list's handler before the
    // call returns, so the tree can be read on the next line.
    trig.setSelectedId (64 + 1, juce::sendNotificationSync);
    EXPECT_EQ ((int) midiMap["midimap_trig"], 64);
    EXPECT_EQ (processor.midiTrigger.triggerNote.load(), 64) << "the routing takes the key at once";

    trig.setSelectedId (KovaTarn2_MidiMapPanel::noKeyItemId, juce::sendNotificationSync);
    // Item id 129 less one gives the stored 128, while the trigger itself holds 129. Both lie
    // outside the MIDI notes 0 to 127, and the two numbers must not be mixed up.
    EXPECT_EQ ((int) midiMap["midimap_trig"], 128);
    EXPECT_EQ (processor.midiTrigger.triggerNote.load(), 129);
}

TEST_F (MapPanelFixture, AStoredValueThatIsNoItemLeavesTheListEmptyAndTheTreeAlone)
{
    // Note 61 would need item id 62, which the transpose list does not have. It is stored before
    // the second panel is built, so that panel meets it while setting itself up.
    midiMap.setProperty ("midimap_tp", 61, nullptr);
    KovaTarn2_MidiMapPanel other (midiMap);
    dispatchPendingMessages();
    EXPECT_EQ (other.getList (0).getSelectedId(), 0);
    EXPECT_EQ (other.getList (0).getText(), "");
    // Messages were dispatched before this check, so a late selection notice from the empty list
    // would already have overwritten the 61.
    EXPECT_EQ ((int) midiMap["midimap_tp"], 61);
}

TEST_F (MapPanelFixture, PaintsEveryMarkerCaseWithoutFault)
{
    // Markers draw from the stored values; a base of 120 runs past the last key, 63 and 64 turn the arm.
    for (const auto& [tp, snap, trig] : { std::tuple { 60, 36, 48 }, std::tuple { 96, 120, 63 }, std::tuple { 0, 0, 64 },
                                         std::tuple { 128, 128, 128 } })
    {
        midiMap.setProperty ("midimap_tp", tp, nullptr);
        midiMap.setProperty ("midimap_snap", snap, nullptr);
        midiMap.setProperty ("midimap_trig", trig, nullptr);
        // Taking a snapshot runs the paint code at once, without a window on screen, for the
        // values just stored.
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds());
        EXPECT_TRUE (image.isValid());
    }

    panel.setSize (400, 150);
    // At width 400 this is 0.013 * 392, about 5.1 pixels. The lower bound of 1 takes over only in
    // much narrower panels.
    EXPECT_EQ (panel.getKeyboard().getKeyWidth(), juce::jmax (1.0f, 0.013f * (400.0f - 8.0f)));
    EXPECT_NEAR (panel.getKeyboard().getBounds().getCentreX(), 200, 1);
}

//==============================================================================
namespace
{
    struct MapPageFixture : public LowerPageFixture
    {
        // The page is handed over to place as a unique_ptr, and the fixture keeps only the
        // reference that comes back.
        KovaQuilt2_MidiMapMainPanel& page = place (std::make_unique<KovaQuilt2_MidiMapMainPanel> (midiMap));
    };
}

TEST_F (MapPageFixture, LaysOutAndSummarisesTheStoredKeys)
{
    EXPECT_EQ (inWindow (page.getExplanationLabel()), juce::Rectangle<int> (437, 379, 176, 51));
    EXPECT_EQ (inWindow (page.getMapEditorButton()), juce::Rectangle<int> (623, 392, 83, 25));
    // The transpose range covers two octaves, from note 60 to 84, the snapshot range twelve keys,
    // from 36 to 47, and the trigger the single note 48.
    EXPECT_EQ (page.getSummaryTexts(), (juce::StringArray { "C3 to C5", "C1 to B1", "C2" }));
    EXPECT_EQ (page.getSummaryImage().getBounds().getWidth(), page.getSummaryArea().getWidth());
}

TEST_F (MapPageFixture, RendersAgainAfterATreeChange)
{
    const auto before = page.getSummaryImage();
    midiMap.setProperty ("midimap_tp", 128, nullptr);
    midiMap.setProperty ("midimap_snap", 120, nullptr);
    // A missing property has to read like the stored 128, as no key. The snapshot base of 120 is
    // still named up to B8, which would be note 131, past the last MIDI note.
    midiMap.removeProperty ("midimap_trig", nullptr);
    EXPECT_EQ (page.getSummaryTexts(), (juce::StringArray { "--------", "C8 to B8", "--------" }));

    // No messages have run since the tree changed, so the texts are already new while the picture
    // is still the old one.
    EXPECT_TRUE (sameImage (before, page.getSummaryImage())) << "rendering waits for the asynchronous update";
    EXPECT_TRUE (waitFor ([&] { return ! sameImage (before, page.getSummaryImage()); }));
}

TEST_F (MapPageFixture, MapEditorOpensTheWindowInsideTheEditorAndCloseTakesItOut)
{
    auto* ours = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (editor.get());
    ASSERT_NE (ours, nullptr);
    auto* window = ours->getMapWindow();
    ASSERT_NE (window, nullptr);
    // The window exists before the first click; it just has no parent yet.
    EXPECT_EQ (window->getParentComponent(), nullptr);
    EXPECT_EQ (window->getName(), "Midi Input Map");
    EXPECT_EQ (window->getComponentID(), "midimap");
    EXPECT_FALSE (window->isOnDesktop());

    page.getMapEditorButton().triggerClick();
    // triggerClick only posts the click, so the window gets its parent once the message is
    // dispatched.
    dispatchPendingMessages();
    EXPECT_EQ (window->getParentComponent(), editor.get());
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (69, 137, 1003, 376));
    // The last child is drawn in front, so the window covers the editor's other components.
    EXPECT_EQ (editor->getChildren().getLast(), window);
    EXPECT_TRUE (window->isVisible());

    auto* content = dynamic_cast<KovaTarn2_MidiMapPanel*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getList (0).getText(), "C3");
    EXPECT_EQ (content->getList (1).getText(), "C1");
    EXPECT_EQ (content->getList (2).getText(), "C2");

    window->closeButtonPressed();
    EXPECT_EQ (window->getParentComponent(), nullptr);
    EXPECT_EQ (ours->getMapWindow(), window) << "closing keeps the window for the next opening";
}
