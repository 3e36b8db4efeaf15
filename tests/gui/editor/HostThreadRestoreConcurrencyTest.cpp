#include <gtest/gtest.h>

#include "../kit/ScopedWindowManager.h"
#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/PluginWithEditor.h"
#include "support/MessageLoop.h"
#include "support/OpenEditor.h"

#include <atomic>
#include <thread>
#include <vector>
#include "support/PluginTimers.h"

// A host restores the state on a thread of its own (as VST 2.4 and LV2 allow) while the editor
// is open and the audio thread plays: run under ThreadSanitizer, any tree or object that the
// editor reads and another thread writes is a report.
namespace
{
    using Processor = Kovastrata2_freeAudioProcessor;

    struct Variant
    {
        const char* name;
        const char* rackOrder;
        const char* scaleLabel;
        const char* scaleMap;
        double viewPosition;
        int bottomPanel, modWindow, macroMode, points;
        float pitch;
    };

    const Variant variants[] {
        { "Alpha", "MIDIFX:41 20 10", "Dorian", "SCALE:1 0 1 1 0 1 0 1 0 1 1 0", 0.0, 1, 0, 0, 3, 2.0f },
        { "Beta", "MIDIFX:10 41 20", "Lydian", "SCALE:1 0 1 0 1 0 1 1 0 1 0 1", 0.6, 0, 1, 1, 7, 5.0f },
        { "Gamma", "MIDIFX:20 10 41", "Phrygian", "SCALE:1 1 0 1 0 1 0 1 1 0 1 0", 1.0, 1, 1, 1, 12, 9.0f },
    };

    /** [message thread] Puts v into every tree and record the editor shows, and saves it. */
    juce::MemoryBlock saveVariant (Processor& processor, const Variant& v)
    {
        processor.setPresetName (v.name);
        auto& rack = processor.getMidiFxTree();
        rack.setProperty ("midifx_order", v.rackOrder, nullptr);
        rack.setProperty ("midifx_scalelabel", v.scaleLabel, nullptr);
        rack.setProperty ("viewposfactorx", v.viewPosition, nullptr);
        processor.getScaleTree().setProperty ("scale_map", v.scaleMap, nullptr);

        auto& ui = processor.getUiStateTree();
        ui.setProperty ("bottompanel", v.bottomPanel, nullptr);
        ui.setProperty ("modsnapwndw", v.modWindow, nullptr);

        for (int i = 1; i <= 4; ++i)
            ui.setProperty ("macrobutton_mode" + juce::String (i), (v.macroMode + i) % 2, nullptr);

        auto& envelope = processor.mpeEnvParams[0];

        {
            const juce::ScopedLock sl (envelope.lock);
            envelope.pointsTree.removeAllChildren (nullptr);

            for (int p = 0; p < v.points; ++p)
            {
                juce::ValueTree point (MpeEnvParams::pointType (p + 1));
                point.setProperty ("xfactor", (double) p / v.points, nullptr);
                point.setProperty ("yfactor", (double) ((p * 7) % 10) / 10.0, nullptr);
                point.setProperty ("breakflag", p % 2, nullptr);
                envelope.pointsTree.appendChild (point, nullptr);
            }
        }

        // A different value in each of three snapshots.
        for (int snapshot = 0; snapshot < 3; ++snapshot)
        {
            processor.setParameterByIndex (processor.getIndexOfId ("snapshot_snap"), (float) snapshot);
            processor.setParameterByIndex (processor.getIndexOfId ("hexa_pitch2"), v.pitch + (float) snapshot);
        }

        dispatchPendingMessages();
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk;
    }
}

TEST (HostThreadRestoreWithEditor, AWindowOpenedWhileARestoreIsOnItsWayShowsTheRestoredState)
{
    HostHarness host { 48000.0, 512, pluginWithEditor() };
    auto& processor = host.getProcessorAs<Processor>();
    processor.timerCallback (Processor::initialLoadTimer);

    const auto first = saveVariant (processor, variants[0]);
    saveVariant (processor, variants[1]);

    std::thread hostThread ([&] { processor.setStateInformation (first.getData(), (int) first.getSize()); });
    hostThread.join();

    ASSERT_EQ (processor.getMidiFxTree()["midifx_order"].toString(), variants[1].rackOrder);
    OpenEditor editor (processor.createEditorIfNeeded());

    EXPECT_EQ (processor.getMidiFxTree()["midifx_order"].toString(), variants[0].rackOrder);
    EXPECT_EQ (processor.getScaleTree()["scale_map"].toString(), variants[0].scaleMap);
    EXPECT_EQ ((int) processor.getUiStateTree()["bottompanel"], variants[0].bottomPanel);
}

TEST (HostThreadRestoreWithEditor, RestoresOnAHostThreadWhileTheWindowIsOpenAndTheAudioPlays)
{
    KOVA_START_WINDOW_MANAGER_OR_SKIP (windowManager);

    HostHarness host { 48000.0, 256, pluginWithEditor() };
    auto& processor = host.getProcessorAs<Processor>();
    processor.timerCallback (Processor::initialLoadTimer);

    std::vector<juce::MemoryBlock> states;

    for (const auto& v : variants)
        states.push_back (saveVariant (processor, v));

    OpenEditor editor (processor.createEditorIfNeeded());
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    runMessageLoopUntil ([] { return false; }, 100);

    // The host makes a fixed number of restores: that bounds the run. The message loop's own
    // count would not, as JUCE's queue delivers every message that keeps arriving in one go.
    constexpr size_t restoresToMake = 60;
    std::atomic<bool> audioDone { false }, hostDone { false };
    std::atomic<int> audioBlocks { 0 };
    std::atomic<size_t> lastRestored { 0 };

    std::thread audio ([&]
    {
        while (! audioDone)
        {
            host.processBlock (256);
            // Nothing reads what the blocks play: kept, it would grow for as long as the loop runs.
            host.clearCaptured();
            ++audioBlocks;
        }
    });

    std::thread hostThread ([&]
    {
        for (size_t i = 0; i < restoresToMake; ++i)
        {
            const auto& state = states[i % states.size()];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            lastRestored = i % states.size();

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            processor.getProgramName (0);
        }

        hostDone = true;
    });

    // The message thread delivers the restores to the trees and the editor, and repaints it.
    for (int i = 0; i < 100 || ! hostDone; ++i)
    {
        editor->repaint();
        runMessageLoopUntil ([] { return false; }, 2);
    }

    audioDone = true;
    audio.join();
    hostThread.join();
    // The last restore came from another thread: the hand-over tick and the timers it starts
    // (the rack order's among them) bring it to the trees and Values.
    ASSERT_TRUE (runMessageLoopPastPluginTimers());

    EXPECT_GT (audioBlocks.load(), 0);
    const auto& last = variants[lastRestored.load()];
    EXPECT_EQ (processor.getPresetName(), last.name);
    EXPECT_EQ (processor.getMidiFxTree()["midifx_order"].toString(), last.rackOrder);
    EXPECT_EQ (processor.getScaleTree()["scale_map"].toString(), last.scaleMap);
    EXPECT_EQ (processor.getRackOrderValue().toString(), last.rackOrder);

    editor->removeFromDesktop();
}
