// What one more instance of the plug-in costs a host: the time to make it as the wrappers do
// (processor and parameters, settings included, no window), and the heap it holds once prepared
// at 48 kHz with blocks of 512 while nothing plays.
//
// For the instructions, run the instantiation alone under callgrind, collecting only inside the
// instantiate function:
//   valgrind --tool=callgrind --toggle-collect='*instantiatePlugin*'
//            kova_benchmarks --benchmark_filter=instantiate --benchmark_min_time=1x
// (one command line)

#include "harness/PluginWithEditor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
    size_t heapInUse() { return mallinfo2().uordblks; }

    /** Makes, prepares and returns one instance; kept out of line so that callgrind can collect
        only inside it. */
    [[gnu::noinline]] std::unique_ptr<juce::AudioProcessor> instantiatePlugin()
    {
        std::unique_ptr<juce::AudioProcessor> processor (pluginWithEditor()());
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        return processor;
    }

    void instantiate (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // The first instance of a process builds what all instances share; the figure is the next one.
        auto first = instantiatePlugin();

        for (auto _ : state)
        {
            auto processor = instantiatePlugin();
            benchmark::DoNotOptimize (processor.get());
            state.PauseTiming();
            processor.reset();
            state.ResumeTiming();
        }
    }

    void heapPerIdleInstance (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto first = instantiatePlugin();
        size_t heap = 0;

        for (auto _ : state)
        {
            const auto before = heapInUse();
            auto processor = instantiatePlugin();
            heap = heapInUse() - before;
            benchmark::DoNotOptimize (processor.get());
        }

        state.counters["heap_bytes"] = (double) heap;
    }
}

BENCHMARK (instantiate)->Unit (benchmark::kMillisecond);
BENCHMARK (heapPerIdleInstance)->Unit (benchmark::kMillisecond)->Iterations (3);
