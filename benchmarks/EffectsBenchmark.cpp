// Time per processBlock call with all nine effects in the rack at 48 kHz and 120 BPM: six
// harmony voices, echoes with eight repeats, note chance, velocity spread, and both controller
// effects sending on every tick (their values change on every block).

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

static void processBlockWithAllNineEffects (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    HostHarness host (48000.0, blockSize);
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    processor.getMidiFxTree().setProperty ("midifx_order", "MIDIFX:20 10 40 30 50 60 70 80 90", nullptr);
    processor.timerCallback (Kovastrata2_freeAudioProcessor::rackOrderTimer);

    for (int v = 1; v <= 6; ++v)
        processor.parameterChanged ("fx_harm_pshift" + juce::String (v), (float) (2 * v - 7));

    processor.parameterChanged ("fx_necho_repeat", 7.0f);
    processor.parameterChanged ("fx_chance_ch", 0.8f);
    processor.parameterChanged ("fx_vel_rnd", 0.5f);

    for (int k = 1; k <= 8; ++k)
        processor.parameterChanged ("fx_ccctrl_target" + juce::String (k), (float) (20 + k));

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    int block = 0;

    for (auto _ : state)
    {
        // A new value on every block, so every tick sends: the atomic store the dispatch would make.
        const auto value = (float) (block++ % 100) / 100.0f;
        processor.midiCtrlData.mw.value.store (value);

        for (auto& slot : processor.ccData.slots)
            slot.val.value.store (value);

        midi.clear();

        processor.processBlock (audio, midi);
        host.transport.ppqPosition += blockSize / 48000.0 * host.transport.bpm / 60.0;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (processBlockWithAllNineEffects)->Arg (32)->Arg (512);
