// What one more instance of the plug-in costs a host: the time to make it as the wrappers do
// (processor and parameters, settings included, no window), and the heap it holds once prepared
// at 48 kHz with blocks of 512 while nothing plays.
//
// For the instructions of one further instance, run one iteration under callgrind, collecting
// only inside the timed call (the process's first instance is made outside it):
//   valgrind --tool=callgrind --toggle-collect='*instantiateFurtherPlugin*'
//            kova_benchmarks --benchmark_filter=instantiate --benchmark_min_time=0
// (one command line)

#include "harness/PluginWithEditor.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace
{
    size_t heapInUse() { return mallinfo2().uordblks; }

    /** Makes, prepares and returns one instance. */
    [[gnu::noinline]] std::unique_ptr<juce::AudioProcessor> instantiatePlugin()
    {
        std::unique_ptr<juce::AudioProcessor> processor (pluginWithEditor()());
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        return processor;
    }

    /** The instance the benchmark times and callgrind counts: one made after the first. */
    [[gnu::noinline]] std::unique_ptr<juce::AudioProcessor> instantiateFurtherPlugin()
    {
        return instantiatePlugin();
    }

    void instantiate (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        // The first instance of a process builds what all instances share; the figure is the next one.
        auto first = instantiatePlugin();

        for (auto _ : state)
        {
            auto processor = instantiateFurtherPlugin();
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
