// Time per processBlock call with the transport running at 48 kHz and 120 BPM: default settings
// (a step of 6000 samples), default settings with modulation unit 1 routed to a Hexa pitch (so its
// LFO is read), and the fastest clock (triplet steps of 1000 samples, four in a block of 4096).

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

enum class Setup { defaults, unitOneRouted, fastestClock };

static void playBlocks (benchmark::State& state, Setup setup)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    HostHarness host (48000.0, blockSize);
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();

    const auto& table = processor.getParameterTable();

    if (setup == Setup::fastestClock)
    {
        processor.setParameterByIndex (table.indexOf ("seq_clock"), 9.0f);
        processor.setParameterByIndex (table.indexOf ("seq_clktype"), 1.0f);
    }

    if (setup == Setup::unitOneRouted)
    {
        processor.setParameterByIndex (table.indexOf ("hexa_pitch1_modsrc1"), 1.0f);
        processor.setParameterByIndex (table.indexOf ("hexa_pitch1_moddep1"), 0.5f);
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);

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

static void processBlockWithRunningTransport (benchmark::State& state) { playBlocks (state, Setup::defaults); }
static void processBlockWithUnitOneRouted (benchmark::State& state) { playBlocks (state, Setup::unitOneRouted); }
static void processBlockAtTheFastestClock (benchmark::State& state) { playBlocks (state, Setup::fastestClock); }

BENCHMARK (processBlockWithRunningTransport)->Arg (32)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (processBlockWithUnitOneRouted)->Arg (64)->Arg (512)->Arg (4096);
BENCHMARK (processBlockAtTheFastestClock)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
