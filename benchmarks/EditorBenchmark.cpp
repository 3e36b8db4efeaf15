// Cost of opening the editor as a host does (create, bind every control, lay out) and of closing
// it, with the heap the open editor holds; and the share of the sequencer panels and control
// strips that are built and bound but never shown.

#include "gui/editor/KovaQuilt2_SeqModeMainPanel.h"
#include "gui/kit/KitDefaultLookAndFeelScope.h"
#include "harness/PluginWithEditor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
    struct GuiContext
    {
        juce::ScopedJuceInitialiser_GUI gui;
        HostHarness host { 48000.0, 512, pluginWithEditor() };
        KitDefaultLookAndFeelScope scope;

        Kovastrata2_freeAudioProcessor& processor() { return host.getProcessorAs<Kovastrata2_freeAudioProcessor>(); }
    };

    GuiContext& context()
    {
        static GuiContext c;
        return c;
    }

    size_t heapInUse() { return mallinfo2().uordblks; }

    void closeEditor (juce::AudioProcessorEditor* editor)
    {
        editor->processor.editorBeingDeleted (editor);
        delete editor;
    }

    void BM_EditorOpenAndClose (benchmark::State& state)
    {
        auto& processor = context().processor();
        size_t heap = 0;

        for (auto _ : state)
        {
            const auto before = heapInUse();
            auto* editor = processor.createEditorIfNeeded();
            heap = heapInUse() - before;
            benchmark::DoNotOptimize (editor);
            closeEditor (editor);
        }

        state.counters["heap_bytes"] = (double) heap;
    }

    void BM_EditorClose (benchmark::State& state)
    {
        auto& processor = context().processor();

        for (auto _ : state)
        {
            state.PauseTiming();
            auto* editor = processor.createEditorIfNeeded();
            state.ResumeTiming();
            closeEditor (editor);
        }
    }

    /** What this edition adds off screen: the Acid and Step16 panels and the five strips. */
    void BM_HiddenSequencerPanelsBuildAndBind (benchmark::State& state)
    {
        auto& values = context().processor().getValueTreeState();
        juce::Value position { juce::var (-1) };
        size_t heap = 0;

        for (auto _ : state)
        {
            const auto before = heapInUse();
            auto acid = std::make_unique<KovaQuilt2_AcidPanel> (position);
            auto step16 = std::make_unique<KovaQuilt2_Step16Panel> (position);
            auto strips = std::make_unique<CtrlPanel>();
            acid->attachParameters (values);
            step16->attachParameters (values);

            for (auto* strip : strips->getFurtherStrips())
                strip->attachParameters (values);

            heap = heapInUse() - before;
        }

        state.counters["heap_bytes"] = (double) heap;
    }
}

BENCHMARK (BM_EditorOpenAndClose)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_EditorClose)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_HiddenSequencerPanelsBuildAndBind)->Unit (benchmark::kMillisecond)->Iterations (20);
