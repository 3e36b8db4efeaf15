/*
 * Runs five sequencer engines block by block and expects that their per-block calls neither
 * allocate memory nor take a lock. Each test fills a parameter set, builds an engine on it and
 * hands the engine to a shared driver, which supplies moving modulation, step timing and a step
 * counter. The driver opens a guard for each pass, adds what the guard counted to running totals,
 * and the test compares those totals with zero. Parameter setup, construction and prepare happen
 * before a guard exists, so they may allocate freely.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RealtimeGuard.h"
#include "common/ModSourceBuffer.h"
#include "engine/sequencers/KovaQuilt2_FurtherEngines.h"

namespace
{
    constexpr int blockSize = 256;

    /** Plays an engine the way the main engine does, a step every few blocks with divided steps
        sounding between them, and counts what step, reset and setModulationBlock allocate and lock.
        The modulation sources move, so modulated values, windows and patterns change as it plays. */
    struct EngineRun
    {
        // Keeps only a reference, so the engine must outlive the run. The controls are filled in
        // before prepare, and both happen outside any guard.
        EngineRun (KovaSeqEngBase& e, const std::function<void (SeqCtrlSnapshot&)>& setControls) : engine (e)
        {
            mods.prepare (blockSize);

            // Each channel gets a ramp from 0 to 255/256, started 37 samples further on than the
            // channel before, so sources differ at any one sample: at sample 0, channel 0 holds 0
            // and channel 1 holds 37/256.
            for (int ch = 0; ch < ModSourceBuffer::numChannels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    mods.getBuffer().setSample (ch, i, (float) ((i + 37 * ch) % blockSize) / (float) blockSize);

            // Room made here is not counted, and clear() keeps it, so up to 100 events a block can
            // be added without the vector growing inside the guard.
            events.reserve (100);
            setControls (ctrl);
            engine.prepare ({ 48000.0, (juce::uint32) blockSize, 2 });
        }

        void play (int numBlocks, int resetCount)
        {
            // Made before the first engine call, so that setModulationBlock and reset are counted
            // as well as step.
            RealtimeGuard guard;
            engine.setModulationBlock (mods.getBlock());
            engine.reset();

            // Block 0 starts on a boundary (offset 0). Block 1 starts at 256, its next boundary
            // 744 samples away, so it has no trigger; block 3 starts at 768 and triggers at offset
            // 232, which is sample 1000. The outer modulo turns a distance of 1000 into 0.
            for (int block = 0; block < numBlocks; ++block)
            {
                // A 1000-sample step: a boundary in most blocks, and divided parts between them.
                const auto boundary = (int) ((1000 - (block * blockSize) % 1000) % 1000);

                events.clear();
                SeqStepContext context { ctrl };
                context.trigger = boundary < blockSize;
                context.sampleOffset = context.trigger ? boundary : -1;
                // 25 samples a tick times 40 ticks gives the 1000-sample step used for the
                // boundary; change these together.
                context.samplesPerTick = 25.0;
                context.stepTicks = 40.0;
                context.stepCounter = stepCounter;
                context.resetCount = resetCount;
                // Moves on every 50 blocks, so a pass of 600 blocks goes through all 12 snapshots,
                // while a pass of up to 50 stays on snapshot 0.
                context.snapshot = block / 50 % 12;
                context.numSamples = blockSize;

                SeqStepResult result { events, context };
                engine.step (context, result);

                // The engine decides whether the counter moves: a boundary it does not trigger on,
                // or marks noAdvance, leaves the next block with the same count.
                if (result.trigger && ! result.noAdvance)
                    ++stepCounter;
            }

            // Read while the guard is still alive, and added up so that several passes can be
            // checked once at the end.
            allocations += guard.getAllocations();
            locks += guard.getLocks();
        }

        KovaSeqEngBase& engine;
        SeqCtrlSnapshot ctrl;
        ModSourceBuffer mods;
        std::vector<NoteEvent> events;
        // Carries on from one play to the next, although the block position starts again at 0.
        int stepCounter = 0;
        size_t allocations = 0, locks = 0;
    };

    /** Sets id (with a 1-based step appended) for every step and every snapshot. */
    template <typename Params>
    void setEveryStep (Params& params, const juce::String& base, const std::function<float (int)>& value, const juce::String& suffix = {})
    {
        // With base "seq_pitch" and suffix "_modsrc1", step 3 becomes "seq_pitch3_modsrc1".
        for (int s = 0; s < 12; ++s)
            for (int n = 1; n <= 16; ++n)
                params.setParameterIfOwned (base + juce::String (n) + suffix, value (n), s);
    }

    void modulate (ModulatableValue& v, int source, float depth)
    {
        v.source[0].store (source);
        v.depth[0].store (depth);
        v.modActive.store (true);
    }

    void expectRealtime (EngineRun& run, const char* name)
    {
        // Both passes use the same run, so the second starts with the engine and step counter as
        // the first left them.
        for (const auto resetCount : { 0, 7 })
            run.play (600, resetCount);

        EXPECT_EQ (run.allocations, 0u) << name;
        EXPECT_EQ (run.locks, 0u) << name;
    }

    TEST (SequencerEnginesRealtime, AcidShufflesAndModulatesWithoutAllocatingOrLocking)
    {
        AcidParams params;
        params.buildIds();
        setEveryStep (params, "seq_prob", [] (int n) { return n % 2 == 0 ? 0.5f : 1.0f; });
        setEveryStep (params, "seq_pitch", [] (int) { return 2.0f; }, "_modsrc1");
        setEveryStep (params, "seq_pitch", [] (int) { return 0.6f; }, "_moddep1");
        KovaQuilt2_AcidEngine engine { params };

        EngineRun run (engine, [] (SeqCtrlSnapshot& c)
        {
            c[SeqCtrlGroup::dir].value.store (2.0f);
            modulate (c[SeqCtrlGroup::dir], 3, 1.0f);   // moves through every direction, shuffled included
            // A negative depth, so that the size is also driven in the opposite direction to the
            // other modulated values here.
            modulate (c[SeqCtrlGroup::size], 4, -0.7f);
        });
        expectRealtime (run, "Acid");
    }

    TEST (SequencerEnginesRealtime, Step16DividesRepeatsAndReversesWithoutAllocatingOrLocking)
    {
        Step16Params params;
        params.buildIds();
        // Steps 1 to 7 get their own number and step 8 gets 0, then 9 to 16 repeat this. With the
        // flag below set on every third step, the values 1, 3, 4, 6 and 7 occur both with and
        // without it: step 3 has it, step 11 does not.
        setEveryStep (params, "step16_stepact", [] (int n) { return (float) (n % 8); });
        setEveryStep (params, "step16_stepactdivmul", [] (int n) { return n % 3 == 0 ? 1.0f : 0.0f; });
        setEveryStep (params, "step16_prob", [] (int) { return 0.8f; });
        KovaQuilt2_Step16Engine engine { params };

        EngineRun run (engine, [] (SeqCtrlSnapshot& c) { modulate (c[SeqCtrlGroup::gate], 5, 0.5f); });
        expectRealtime (run, "Step16");
    }

    TEST (SequencerEnginesRealtime, M5816SplitsJoinsAndShufflesWithoutAllocatingOrLocking)
    {
        M5816Params params;
        params.buildIds();
        setEveryStep (params, "m5816_scount", [] (int n) { return (float) (n % 7); });
        setEveryStep (params, "m5816_sld", [] (int n) { return n % 4 == 0 ? 1.0f : 0.0f; });
        setEveryStep (params, "m5816_skip", [] (int n) { return n == 5 ? 1.0f : 0.0f; });
        setEveryStep (params, "m5816_step", [] (int n) { return n % 2 == 0 ? 1.0f : 0.0f; }, "_subconnect1");
        // Overlaps the line above: steps 6 and 12 have the first connection on and the third part
        // off.
        setEveryStep (params, "m5816_step", [] (int n) { return n % 3 == 0 ? 0.0f : 1.0f; }, "_subonoff3");
        KovaQuilt2_M5816Engine engine { params };

        EngineRun run (engine, [] (SeqCtrlSnapshot& c)
        {
            c[SeqCtrlGroup::dir].value.store (3.0f);
            modulate (c[SeqCtrlGroup::dir], 6, 1.0f);
        });
        expectRealtime (run, "M5816");
    }

    TEST (SequencerEnginesRealtime, DarkShufflesJumpsAndStopsWithoutAllocatingOrLocking)
    {
        DarkParams params;
        params.buildIds();
        // Steps 3 and 6 get 1, step 14 gets 2. The other button is set on steps 4 and 5 only, so
        // no step has both.
        setEveryStep (params, "darkseq_buttonb", [] (int n) { return n == 3 || n == 6 ? 1.0f : (n == 14 ? 2.0f : 0.0f); });
        setEveryStep (params, "darkseq_buttona", [] (int n) { return n == 4 ? 2.0f : (n == 5 ? 1.0f : 0.0f); });
        setEveryStep (params, "darkseq_pitch", [] (int) { return 7.0f; }, "_modsrc1");
        setEveryStep (params, "darkseq_pitch", [] (int) { return 0.4f; }, "_moddep1");
        KovaQuilt2_DarkEngine engine { params };

        EngineRun run (engine, [] (SeqCtrlSnapshot& c)
        {
            c[SeqCtrlGroup::darkDir1].value.store (2.0f);
            modulate (c[SeqCtrlGroup::darkDir2], 8, 1.0f);
        });
        expectRealtime (run, "Dark");
    }

    TEST (SequencerEnginesRealtime, EuclidRebuildsAndPublishesWithoutAllocatingOrLocking)
    {
        EuclidParams params;
        params.buildIds();

        for (int s = 0; s < 12; ++s)
        {
            for (int t = 1; t <= 4; ++t)
            {
                const auto track = "euclid_trk" + juce::String (t);
                // Pulses follow sources 1 to 4 and rotations 5 to 8, so no two of these values
                // share a source.
                params.setParameterIfOwned (track + "_pulse_modsrc1", (float) t, s);
                params.setParameterIfOwned (track + "_pulse_moddep1", 0.8f, s);
                params.setParameterIfOwned (track + "_rot_modsrc2", (float) (t + 4), s);
                params.setParameterIfOwned (track + "_rot_moddep2", 0.5f, s);
                params.setParameterIfOwned (track + "_prelmode", t == 3 ? 1.0f : 0.0f, s);
            }
        }

        KovaQuilt2_EuclidEngine engine { params };
        EngineRun run (engine, [] (SeqCtrlSnapshot&) {});
        EuclidParams::PatternList panel;

        // The panel takes the patterns between blocks, as its timer does.
        for (int round = 0; round < 20; ++round)
        {
            run.play (30, 0);
            params.takePublishedPatterns (panel);
        }

        // One pattern for each of the four tracks: this shows that patterns did reach the panel,
        // which zero counts alone would not.
        EXPECT_EQ (panel.size(), 4u);
        EXPECT_EQ (run.allocations, 0u);
        EXPECT_EQ (run.locks, 0u);
    }
} // namespace
