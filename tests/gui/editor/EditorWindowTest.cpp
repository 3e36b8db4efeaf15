/*
 * Tests the editor window as a whole: layout at several scales, limits and aspect ratio, the
 * remembered scale, restores, the floating modulation window, and clean closing. Every test opens
 * its window through the fixture, which starts at scale 1 and writes the defaults back at the end,
 * because the scale and the corner flag live in settings that outlast a test. The layout depends
 * on two inputs, the stored scale and the "bottompanel" property, which shows or hides the rack.
 * Resizes and restores reach parts of the window through timers or messages, so those checks wait.
 */
#include "../kit/KitFixture.h"

#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "support/PluginTimers.h"

namespace
{
    using Bounds = juce::Rectangle<int>;

    struct EditorWindowFixture : public ::testing::Test
    {
        HostHarness host { 48000.0, 512, pluginWithEditor() };
        Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

        // Every case starts at scale 1, whatever an earlier one left in the settings file.
        EditorWindowFixture() { processor.windowScaleFactor = 1.0f; }

        // Resets the corner flag as well as the scale and saves both, so the next test's processor
        // does not read what this one stored.
        ~EditorWindowFixture() override
        {
            processor.windowScaleFactor = 1.0f;
            processor.resizeCorner = true;
            processor.saveSettings();
        }

        // The window owns the editor and the reference points into it, so the reference is valid
        // only until the window is reset or destroyed.
        struct Opened
        {
            OpenEditor window;
            Kovastrata2_freeAudioProcessorEditor& editor;
        };

        Opened open()
        {
            OpenEditor window (processor.createEditorIfNeeded());
            // The plain pointer is taken before the window is moved into the result, because the
            // moved-from holder no longer gives access to the editor.
            auto* editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor*> (window.get());
            return { std::move (window), *editor };
        }

        // 0 gives the compact layout without the rack, 1 the full one.
        void setBottomPanel (int value) { processor.getUiStateTree().setProperty ("bottompanel", value, nullptr); }

        static KovaQuilt2_SeqModeMainPanel& seqModeOf (Kovastrata2_freeAudioProcessorEditor& editor)
        {
            return *editor.getMainPanel()->getSeqModePanel();
        }

        /** c's bounds in the editor's coordinates. */
        static Bounds inEditor (Kovastrata2_freeAudioProcessorEditor& editor, juce::Component& c)
        {
            // Bounds are relative to the parent, so the conversion starts from the parent and not
            // from c itself.
            return editor.getLocalArea (c.getParentComponent(), c.getBounds());
        }
    };
}

TEST_F (EditorWindowFixture, StacksTheFourAreasAtTheBaseSize)
{
    auto [window, editor] = open();
    ASSERT_EQ (editor.getBounds().getWidth(), 1140);
    ASSERT_EQ (editor.getHeight(), 650);
    auto& main = *editor.getMainPanel();

    // The areas join without gaps: the menu ends at 1 + 23 = 24, the sequencer at 24 + 417 = 441,
    // the rack at 441 + 188 = 629 and the bottom bar at 649, one pixel above the window's edge.
    EXPECT_EQ (main.getBounds(), Bounds (0, 0, 1140, 650));
    EXPECT_EQ (main.getMenuBounds(), Bounds (0, 1, 1140, 23));
    EXPECT_EQ (main.getSeqModeBounds(), Bounds (0, 24, 1140, 417));
    EXPECT_EQ (main.getRackBounds(), Bounds (0, 441, 1140, 188));
    EXPECT_EQ (main.getBottomBounds(), Bounds (0, 629, 1140, 20));
    EXPECT_TRUE (main.getRackWindow().isVisible());

    auto& seq = seqModeOf (editor);
    EXPECT_EQ (inEditor (editor, seq.getCtrlPanel()), Bounds (9, 33, 173, 328));
    EXPECT_EQ (inEditor (editor, seq.getClockSetPanel()), Bounds (9, 378, 173, 54));
    EXPECT_EQ (inEditor (editor, seq.getHexaPanel()), Bounds (198, 33, 932, 328));
    EXPECT_EQ (inEditor (editor, seq.getModeButtons()), Bounds (195, 373, 164, 62));
    EXPECT_EQ (inEditor (editor, seq.getSelector()), Bounds (366, 378, 55, 54));
    EXPECT_EQ (inEditor (editor, seq.getLowerTabs()), Bounds (436, 378, 694, 53));
}

TEST_F (EditorWindowFixture, CompactLayoutHidesTheRack)
{
    setBottomPanel (0);
    auto [window, editor] = open();
    EXPECT_EQ (editor.getWidth(), 1140);
    // The compact height is 451.75 before it is cut to whole pixels. The aspect ratio is still
    // formed from the exact value, as the next check shows.
    EXPECT_EQ (editor.getHeight(), 451);
    EXPECT_NEAR (editor.getAspectRatio(), 1140.0 / 451.75, 1e-6);

    auto& main = *editor.getMainPanel();
    EXPECT_EQ (main.getSeqModeBounds(), Bounds (0, 23, 1140, 420));
    EXPECT_EQ (main.getMenuBounds(), Bounds (0, 1, 1140, 22));
    EXPECT_FALSE (main.getRackWindow().isVisible());
}

TEST_F (EditorWindowFixture, OpensAtTheStoredScale)
{
    struct Case { float scale; int bottom; int width, height; };
    // Sizes are the scaled base sizes, truncated: 1.5 × 451.75 = 677.625 gives 677, and 2 × 451.75
    // = 903.5 gives 903.
    const Case cases[] = { { 1.5f, 1, 1710, 975 }, { 1.5f, 0, 1710, 677 }, { 2.0f, 1, 2280, 1300 }, { 2.0f, 0, 2280, 903 } };

    for (const auto& c : cases)
    {
        processor.windowScaleFactor = c.scale;
        setBottomPanel (c.bottom);
        // The scale and the panel are set before opening, since the window takes its size from
        // them. It closes at the end of each round, so the next round gets a new editor and not
        // the one still active.
        auto [window, editor] = open();
        EXPECT_EQ (editor.getWidth(), c.width) << c.scale << " " << c.bottom;
        EXPECT_EQ (editor.getHeight(), c.height) << c.scale << " " << c.bottom;
    }
}

TEST_F (EditorWindowFixture, TruncatesTheLayoutAtTwiceTheSize)
{
    processor.windowScaleFactor = 2.0f;
    auto [window, editor] = open();
    // Not simply twice the base bounds, which would be 396, 66, 1864, 656: the layout is worked
    // out anew for the larger size and cut to whole pixels.
    EXPECT_EQ (inEditor (editor, seqModeOf (editor).getHexaPanel()), Bounds (392, 62, 1873, 666));
}

TEST_F (EditorWindowFixture, LimitsKeepTheAspectRatio)
{
    auto [window, editor] = open();
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are 0.4 and 8 times the base size: 0.4 × 1140 = 456, and 8 × 650 = 5200.
    EXPECT_EQ (constrainer->getMinimumWidth(), 456);
    EXPECT_EQ (constrainer->getMinimumHeight(), 260);
    EXPECT_EQ (constrainer->getMaximumWidth(), 9120);
    EXPECT_EQ (constrainer->getMaximumHeight(), 5200);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1140.0 / 650.0, 1e-6);
    EXPECT_TRUE (editor.isResizable());

    // Switching the panel on an open window must update the limits too: the maximum height becomes
    // 8 × 451.75 = 3614.
    setBottomPanel (0);
    editor.setResizableCorner (false);
    EXPECT_EQ (constrainer->getMaximumHeight(), 3614);
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1140.0 / 451.75, 1e-6);
    EXPECT_TRUE (editor.isResizable()); // the corner stays; the flag only gates the remembering
}

TEST_F (EditorWindowFixture, RemembersTheScaleAfterAResize)
{
    auto [window, editor] = open();
    // 1710 / 1140 = 1.5. The scale is stored by a later tick of the editor, not by the resize
    // itself, hence the wait.
    editor.setSize (1710, 975);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor.windowScaleFactor == 1.5f; }));
    EXPECT_EQ (processor.windowWidth, 1710);

    // With the corner flag off nothing is stored.
    processor.resizeCorner = false;
    // Would be scale 2 if it were stored; the old 1.5 has to remain.
    editor.setSize (2280, 1300);
    ASSERT_TRUE (runMessageLoopPastPluginTimers()); // past the editor's tick that would store it
    EXPECT_EQ (processor.windowScaleFactor, 1.5f);
}

TEST_F (EditorWindowFixture, AHostSizeOfAnotherShapeKeepsTheWholeEditorInView)
{
    struct Case { int width, height; };
    // A window manager's maximised window as Ardour hands it to the LV2, a wide strip, a tall one.
    const Case cases[] = { { 1912, 1142 }, { 2400, 1000 }, { 900, 1000 } };
    auto [window, editor] = open();
    const auto ratio = editor.getAspectRatio();
    // The inner area must lie inside the outer one, keep the editor's ratio, and reach the full
    // width or height to within a pixel. Without the last condition a tiny editor would pass. For
    // 2400 × 1000 the height decides and the width comes to about 1753; for 900 × 1000 the width
    // decides and the height is about 513.
    const auto isWholeEditorOf = [ratio] (Bounds inner, Bounds outer)
    {
        return outer.contains (inner) && std::abs ((double) inner.getWidth() / inner.getHeight() - ratio) < 0.01
               && (inner.getWidth() >= outer.getWidth() - 1 || inner.getHeight() >= outer.getHeight() - 1);
    };

    for (const auto& c : cases)
    {
        const Bounds asked (0, 0, c.width, c.height);

        // JUCE's LV2 wrapper hands the host's size to the editor's constrainer...
        editor.setBoundsConstrained (asked);
        EXPECT_TRUE (isWholeEditorOf (editor.getBounds(), asked)) << editor.getBounds().toString() << " in " << asked.toString();
        // On this path the editor itself takes the right shape, so the main panel fills it
        // completely.
        EXPECT_EQ (editor.getMainPanel()->getBounds(), editor.getLocalBounds());

        // ...its VST3 wrapper sets it on the editor as it is.
        editor.setSize (c.width, c.height);
        EXPECT_TRUE (isWholeEditorOf (editor.getMainPanel()->getBounds(), asked))
            << editor.getMainPanel()->getBounds().toString() << " in " << asked.toString();
    }
}

TEST_F (EditorWindowFixture, PaintsTheGapsInWordOne)
{
    auto [window, editor] = open();
    SpinLockedShared<ThemePalette> palette;
    // Word 1 shows above the menu bar's buttons, as it does in the rack window between the
    // rack's tab and the recorder's frame.
    EXPECT_EQ (argb (pixelOf (editor, 500, 1)), argb ((*palette)[1]));
    // This point lies in the rack area, which runs from y = 441 to 629.
    EXPECT_EQ (argb (pixelOf (editor, 870, 560)), argb ((*palette)[1]));
}

TEST_F (EditorWindowFixture, AStateRestoreReachesTheOpenWindow)
{
    auto [window, editor] = open();
    auto& macros = seqModeOf (editor).getModulationStrip().getMacroButtonPanel();
    EXPECT_EQ (macros.getButtonMode (2), 0);

    // Set before the state is taken, so that the saved state carries mode 1 and restoring it has
    // something to show in the window.
    processor.getUiStateTree().setProperty ("macrobutton_mode2", 1, nullptr);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_TRUE (runMessageLoopUntil ([&] { return macros.getButtonMode (2) == 1; }));
    // Timer 0 of the floating editor must not be left running after the restore.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! seqModeOf (editor).getFloatingEditor().isTimerRunning (0); }));
}

TEST_F (EditorWindowFixture, FloatingWindowOpensSwitchesAndCloses)
{
    auto [window, editor] = open();
    auto& seq = seqModeOf (editor);
    // The sequencer panel keeps this window even while it is closed. Closing takes it out of its
    // parent and does not delete it, so the reference stays usable throughout.
    auto& floating = seq.getFloatingWindow();

    seq.showFloatingModWindow (0);
    ASSERT_EQ (floating.getParentComponent(), &editor);
    EXPECT_EQ (editor.findChildWithID ("floatmodwndw"), &floating);
    EXPECT_EQ (floating.getName(), "MOD1");
    // Centred across the base width: (1140 - 522) / 2 = 309.
    EXPECT_EQ (floating.getBounds(), Bounds (309, 70, 522, 276));
    EXPECT_TRUE (floating.isAlwaysOnTop());

    // Asking for another unit switches the open window over, while asking for the unit already
    // shown, as below, closes it.
    seq.showFloatingModWindow (1);
    EXPECT_EQ (floating.getName(), "MOD2");
    EXPECT_EQ (seq.getFloatingEditor().getSelectedUnit(), 1);
    EXPECT_EQ (floating.getParentComponent(), &editor);

    seq.showFloatingModWindow (1);
    EXPECT_EQ (floating.getParentComponent(), nullptr);

    // Dragged off to the right, it comes back to its place; the close button removes it.
    floating.setTopLeftPosition (900, 70);
    seq.showFloatingModWindow (0);
    EXPECT_EQ (floating.getBounds(), Bounds (309, 70, 522, 276));
    floating.closeButtonPressed();
    EXPECT_EQ (floating.getParentComponent(), nullptr);
}

TEST_F (EditorWindowFixture, ClosingOneWindowKeepsTheLookOfAnother)
{
    HostHarness second { 48000.0, 512, pluginWithEditor() };
    auto& other = second.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    auto first = open();
    OpenEditor otherWindow (other.createEditorIfNeeded());
    // Fetched now because the first editor is gone after the reset below. Both windows use this
    // one look, which must live until the last of them closes.
    auto* kitLook = &first.editor.getLookAndFeel();
    EXPECT_NE (dynamic_cast<KovaCLAF_Base*> (kitLook), nullptr);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), kitLook);

    first.window.reset();
    EXPECT_EQ (&otherWindow->getLookAndFeel(), kitLook);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), kitLook);

    // The last window gone, JUCE's own default is back and nothing points at a freed look.
    otherWindow.reset();
    EXPECT_EQ (dynamic_cast<KovaCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // Drawing a plain label goes through the default look, so a pointer to a deleted one would be
    // used here.
    juce::Label probe ("probe", "text");
    probe.setSize (40, 20);
    EXPECT_TRUE (probe.createComponentSnapshot (probe.getLocalBounds()).isValid());
}

TEST_F (EditorWindowFixture, OpenAndCloseCyclesLeaveNothingBehind)
{
    // Counted beforehand and compared at the end, so anything already open in the test process
    // does not matter.
    const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    const auto componentsBefore = juce::Desktop::getInstance().getNumComponents();

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        auto [window, editor] = open();
        // The window is closed with the floating window still showing and just after a resize, so
        // the teardown has to deal with both.
        seqModeOf (editor).showFloatingModWindow (0);
        editor.setSize (1200, 684);
        dispatchPendingMessages();
    }

    // Runs whatever the last close has posted before the counts are compared.
    dispatchPendingMessages();
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), componentsBefore);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
