// Time per processBlock call with the transport running at 48 kHz, default settings.

#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

static void processBlockWithRunningTransport (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    HostHarness host (48000.0, blockSize);
    auto& processor = host.getProcessor();

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        host.transport.ppqPosition += blockSize / 48000.0 * host.transport.bpm / 60.0;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // An inverted rate: the time per sample, held in seconds and printed with its unit (e.g. 8.5ns).
    state.counters["time_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (processBlockWithRunningTransport)->Arg (32)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
