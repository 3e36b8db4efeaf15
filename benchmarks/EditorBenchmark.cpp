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

    /** What the editor holds off screen, piece by piece: 0 the Acid panel, 1 the Step16 panel,
        2 the five further control strips, 3 the Dark panel, 4 the M5816 panel, 5 the Euclid
        panel; each built, bound and destroyed while an editor is open, as in the plug-in, so that
        what they share with it (mouse cursors, looks) is not counted again. */
    void BM_HiddenSequencerPanelsBuildAndBind (benchmark::State& state)
    {
        auto& processor = context().processor();
        auto& values = processor.getValueTreeState();
        const std::unique_ptr<juce::AudioProcessorEditor, decltype (&closeEditor)> openEditor (
            processor.createEditorIfNeeded(), &closeEditor);
        juce::Value position { juce::var (-1) };
        const auto piece = state.range (0);
        size_t heap = 0;

        for (auto _ : state)
        {
            const auto before = heapInUse();

            if (piece == 0)
            {
                KovaQuilt2_AcidPanel acid (position);
                acid.attachParameters (values);
                heap = heapInUse() - before;
            }
            else if (piece == 1)
            {
                KovaQuilt2_Step16Panel step16 (position);
                step16.attachParameters (values);
                heap = heapInUse() - before;
            }
            else if (piece == 3)
            {
                KovaQuilt2_DarkPanel dark (position);
                dark.attachParameters (values);
                heap = heapInUse() - before;
            }
            else if (piece == 4)
            {
                KovaQuilt2_M5816Panel m5816 (position);
                m5816.attachParameters (values);
                heap = heapInUse() - before;
            }
            else if (piece == 5)
            {
                KovaQuilt2_EuclidPanel euclid (&context().processor().euclidParams, position);
                euclid.attachParameters (values);
                heap = heapInUse() - before;
            }
            else
            {
                AcidSeq_CtrlPanel acid;
                DarkSeq_CtrlPanel dark;
                M5816Seq_CtrlPanel m5816;
                Step16Seq_CtrlPanel step16;
                EuclidSeq_CtrlPanel euclid;

                for (auto* strip : std::initializer_list<SeqCtrlStripBase*> { &acid, &dark, &m5816, &step16, &euclid })
                    strip->attachParameters (values);

                heap = heapInUse() - before;
            }
        }

        state.counters["heap_bytes"] = (double) heap;
    }
}

BENCHMARK (BM_EditorOpenAndClose)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_EditorClose)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_HiddenSequencerPanelsBuildAndBind)->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Arg (4)->Arg (5)->Unit (benchmark::kMillisecond)->Iterations (20);
