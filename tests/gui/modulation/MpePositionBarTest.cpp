#include "../kit/KitFixture.h"
#include "../kit/ScopedWindowManager.h"

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/editor/KovaStrata2_MainPanel.h"
#include "gui/editor/Kovastrata2_freeAudioProcessorEditor.h"
#include "modulation/MpeEnvParams.h"

// The bar reads the engine only while it is on screen, which takes a real window.
TEST (MpePositionBar, PlayingUnitOneAsAnEnvelopeFillsTheBarFromTheLeftEachCycle)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    // Only now, with the window manager running, may anything open the display.
    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    auto& state = processor.getValueTreeState();
    const KitDefaultLookAndFeelScope scope;

    const auto setParam = [&] (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };

    processor.windowScaleFactor = 1.0f;
    processor.getUiStateTree().setProperty ("modsnapwndw", 0, nullptr);
    processor.getUiStateTree().setProperty ("bottompanel", 1, nullptr);
    setParam ("mod_unit1_type", 3.0f);
    setParam ("mod1_mpenv_sync", 1.0f);
    setParam ("mod1_mpenv_srate", 12.0f); // "1/4": one cycle per quarter note, 24000 samples at 120 bpm

    OpenEditor editorWindow (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<Kovastrata2_freeAudioProcessorEditor&> (*editorWindow);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);

    auto& seqMode = *editor.getMainPanel()->getSeqModePanel();
    seqMode.getModulationStrip().getUnitPanel (0).getWindowButton().triggerClick();
    auto& bar = seqMode.getFloatingEditor().getUnitEditor (0).getMpePanel().getEnvPanel().getPosBar();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return bar.isShowing(); }));

    // Plays a sixteenth note, then lets the processor publish and the bar poll.
    const auto playAndShow = [&]
    {
        host.run (6000, 512);
        const auto published = processor.mpeEnvParams[0].playPositionDisplay.load();
        runMessageLoopUntil ([&] { return std::abs (bar.getPosition() - published) < 0.02f; });
        return bar.getPosition();
    };

    const auto filledUpTo = [&]
    {
        const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), false, 1.0f);
        const auto background = image.getPixelAt (image.getWidth() - 1, image.getHeight() / 2);
        auto x = 0;

        while (x < image.getWidth() && image.getPixelAt (x, image.getHeight() / 2) != background)
            ++x;

        return x;
    };

    host.transport.playing = true;
    auto previous = playAndShow();
    auto restarts = 0;

    for (int i = 0; i < 10; ++i)
    {
        const auto position = playAndShow();
        const auto width = (float) bar.getWidth();

        EXPECT_TRUE (position >= 0.0f && position < 1.0f) << position;
        EXPECT_NEAR ((float) filledUpTo(), position * width, 2.0f) << "step " << i;

        if (position < previous)
            ++restarts;
        else
            EXPECT_NEAR (position - previous, 0.25f, 0.03f) << "step " << i;

        previous = position;
    }

    // 60000 samples are two and a half quarter notes: the bar started again at least twice.
    EXPECT_GE (restarts, 2);

    editor.removeFromDesktop();
}
