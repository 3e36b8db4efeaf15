// Time per processBlock call at 48 kHz and 120 BPM with every modulation unit off, against all
// four units on (LFO with jitter and smooth, probability LFO, step LFO, sample-and-hold) and the
// four knob macros gliding.

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

static void playModulated (benchmark::State& state, bool everythingOn)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    HostHarness host (48000.0, blockSize);
    auto& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    processor.getEngine().getModHandler().seedRandom (1);
    auto& units = processor.modUnitParams;

    for (size_t i = 0; i < 4; ++i)
    {
        units.on[i] = everythingOn;
        units.type[i] = (int) std::array<int, 4> { 0, 1, 2, 4 }[i];
    }

    if (everythingOn)
    {
        processor.lfoParams[0].jitter = 0.7f;
        processor.lfoParams[0].smooth = 0.5f;
        processor.lfoParams[0].width = 1.0f;
        processor.sahParams[3].sourceWave = 4;
        processor.sahParams[3].smooth = 0.4f;
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (65536);
    auto round = 0;

    for (auto _ : state)
    {
        if (everythingOn && (++round % 16) == 0) // the knob macros glide to new values now and then
            for (size_t k = 0; k < 4; ++k)
                processor.macroParams.value[k] = (float) ((round / 16 + (int) k) % 5) / 4.0f;

        midi.clear();
        processor.processBlock (audio, midi);
        host.transport.ppqPosition += blockSize / 48000.0 * host.transport.bpm / 60.0;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

static void processBlockWithModulationOff (benchmark::State& state) { playModulated (state, false); }
static void processBlockWithEveryModulatorOn (benchmark::State& state) { playModulated (state, true); }

BENCHMARK (processBlockWithModulationOff)->Arg (32)->Arg (512)->Arg (4096);
BENCHMARK (processBlockWithEveryModulatorOn)->Arg (32)->Arg (512)->Arg (4096);
