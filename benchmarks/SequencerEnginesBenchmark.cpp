// Time per fired step call of each further sequencer engine, with settings that use its heavier
// paths: Acid in shuffled order with modulated pitch, Step16 and M5816 with divided and repeated
// steps, Dark with shuffled rows and a Jump loop, Euclid with four tracks whose pulses are modulated
// (so every step rebuilds and publishes their patterns).

#include "common/ModSourceBuffer.h"
#include "engine/sequencers/KovaQuilt2_FurtherEngines.h"

#include <benchmark/benchmark.h>

namespace
{
    // The one block length for the modulation buffers, the engine's prepare and each step context,
    // so the three agree.
    constexpr int blockSize = 512;

    // Sets one parameter for all sixteen steps. The step number counts from 1 and stands between
    // base and suffix: "seq_pitch" with "_modsrc1" gives seq_pitch1_modsrc1 to
    // seq_pitch16_modsrc1. Each caller runs buildIds on its params first.
    template <typename Params>
    void setEveryStep (Params& params, const juce::String& base, float value, const juce::String& suffix = {})
    {
        for (int n = 1; n <= 16; ++n)
            params.setParameterIfOwned (base + juce::String (n) + suffix, value, 0);
    }

    // Prepares the engine once, outside the timed loop, then makes one step call per iteration, so
    // the reported time is that of a single step.
    void runSteps (benchmark::State& state, KovaSeqEngBase& engine, SeqCtrlSnapshot& ctrl)
    {
        ModSourceBuffer mods;
        mods.prepare (blockSize);

        // Each channel holds its own constant level, 0.30, 0.35, 0.40 and so on, so modulation has
        // a nonzero input that differs by channel. The fill writes blockSize samples, so prepare
        // has to come first.
        for (int ch = 0; ch < ModSourceBuffer::numChannels; ++ch)
            juce::FloatVectorOperations::fill (mods.getBuffer().getWritePointer (ch), 0.3f + 0.05f * (float) ch, blockSize);

        engine.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        engine.setModulationBlock (mods.getBlock());
        engine.reset();

        std::vector<NoteEvent> events;
        // Room is taken once here, and clear() keeps it, so the event list does not allocate
        // inside the loop while a step adds at most 100 events.
        events.reserve (100);
        int stepCounter = 0;

        for (auto _ : state)
        {
            events.clear();
            SeqStepContext context { ctrl };
            context.trigger = true;
            context.sampleOffset = 100;
            // 50 samples per tick times 120 ticks is a step of 6000 samples, a sixteenth at 48 kHz
            // and 120 BPM.
            context.samplesPerTick = 50.0;
            context.stepTicks = 120.0;
            // Counts on across iterations without wrapping to sixteen, so successive calls present
            // successive steps.
            context.stepCounter = stepCounter++;
            context.numSamples = blockSize;

            SeqStepResult result { events, context };
            engine.step (context, result);
            benchmark::DoNotOptimize (events.data());
        }
    }

    // Fills only the first modulation slot of the value, then raises its active flag.
    void modulate (ModulatableValue& v, int source, float depth)
    {
        v.source[0].store (source);
        v.depth[0].store (depth);
        v.modActive.store (true);
    }
}

static void acidStep (benchmark::State& state)
{
    AcidParams params;
    params.buildIds();
    setEveryStep (params, "seq_pitch", 2.0f, "_modsrc1");
    setEveryStep (params, "seq_pitch", 0.5f, "_moddep1");
    setEveryStep (params, "seq_prob", 0.5f);
    KovaQuilt2_AcidEngine engine { params };
    SeqCtrlSnapshot ctrl;
    ctrl[SeqCtrlGroup::dir].value.store (5.0f);
    runSteps (state, engine, ctrl);
}

static void step16Step (benchmark::State& state)
{
    Step16Params params;
    params.buildIds();

    // The values run 1, 2, 3, 0 and repeat, so each occurs on four of the sixteen steps.
    for (int n = 1; n <= 16; ++n)
        params.setParameterIfOwned ("step16_stepact" + juce::String (n), (float) (n % 4), 0);

    setEveryStep (params, "step16_stepactdivmul", 0.0f);
    KovaQuilt2_Step16Engine engine { params };
    SeqCtrlSnapshot ctrl;
    runSteps (state, engine, ctrl);
}

static void m5816Step (benchmark::State& state)
{
    M5816Params params;
    params.buildIds();

    // The values run 1 to 6, then 0, and start again, ending with 1 and 2 on steps 15 and 16.
    for (int n = 1; n <= 16; ++n)
        params.setParameterIfOwned ("m5816_scount" + juce::String (n), (float) (n % 7), 0);

    setEveryStep (params, "m5816_step", 1.0f, "_subconnect1");
    KovaQuilt2_M5816Engine engine { params };
    SeqCtrlSnapshot ctrl;
    ctrl[SeqCtrlGroup::dir].value.store (2.0f);
    modulate (ctrl[SeqCtrlGroup::size], 3, -0.5f);
    runSteps (state, engine, ctrl);
}

static void darkStep (benchmark::State& state)
{
    DarkParams params;
    params.buildIds();
    params.setParameterIfOwned ("darkseq_buttonb3", 1.0f, 0);
    params.setParameterIfOwned ("darkseq_buttonb12", 1.0f, 0);
    setEveryStep (params, "darkseq_pitch", 0.5f);
    KovaQuilt2_DarkEngine engine { params };
    SeqCtrlSnapshot ctrl;
    ctrl[SeqCtrlGroup::darkDir1].value.store (2.0f);
    ctrl[SeqCtrlGroup::darkDir2].value.store (2.0f);
    runSteps (state, engine, ctrl);
}

static void euclidStep (benchmark::State& state)
{
    EuclidParams params;
    params.buildIds();

    // Track t takes source number t, all at the same depth.
    for (int t = 1; t <= 4; ++t)
    {
        params.setParameterIfOwned ("euclid_trk" + juce::String (t) + "_pulse_modsrc1", (float) t, 0);
        params.setParameterIfOwned ("euclid_trk" + juce::String (t) + "_pulse_moddep1", 0.7f, 0);
    }

    KovaQuilt2_EuclidEngine engine { params };
    SeqCtrlSnapshot ctrl;
    runSteps (state, engine, ctrl);
}

BENCHMARK (acidStep);
BENCHMARK (step16Step);
BENCHMARK (m5816Step);
BENCHMARK (darkStep);
BENCHMARK (euclidStep);
