/*
 * Tests the Step16 engine: the order its step actions make, the timing of divided and repeated
 * steps, the probability test, and the choice between shared and per-step velocity and gate. A
 * Step16Setup lists actions, divide or repeat settings and probabilities by step; apply writes
 * them into the params, and a driver then plays the engine over them. Setups count steps from 1,
 * while posted steps count from 0. DivideFixture uses 2000-sample steps and a chosen block size,
 * because later parts are handed out block by block between two boundaries.
 */
#include <gtest/gtest.h>

#include <map>

#include "SeqEngineDriver.h"
#include "engine/sequencers/KovaQuilt2_Step16Engine.h"

namespace
{
    using Played = SeqEngineDriver::Played;

    /** Step 1-based index -> value, for one per-step id. */
    using StepValues = std::map<int, float>;

    struct Step16Setup
    {
        // Action values used here: 2 repeats, 3 divides, 4 mutes, 5 skips, 6 reverses and 7
        // resets. A step that is missing from a map is not written.
        StepValues actions, divideRepeat, probability;
    };

    void apply (Step16Params& params, const Step16Setup& setup)
    {
        params.buildIds();
        const std::pair<const char*, const StepValues*> families[] = {
            { "step16_stepact", &setup.actions }, { "step16_stepactdivmul", &setup.divideRepeat }, { "step16_prob", &setup.probability }
        };

        for (const auto& [base, values] : families)
            for (const auto& [step, value] : *values)
                params.setParameterIfOwned (base + juce::String (step), value, 0);

        // Each step's pitch names it (steps above 13 share 12).
        for (int n = 1; n <= 16; ++n)
            params.setParameterIfOwned ("step16_pitch" + juce::String (n), (float) juce::jmin (n - 1, 12), 0);
    }

    struct OrderCase
    {
        const char* name;
        StepValues actions;
        std::vector<int> posted;
    };

    TEST (Step16Engine, StepActionsMakeTheirOrders)
    {
        // A Reset step does not play: at index 3 the order goes 0, 1, 2, 0. A Reverse step plays
        // and turns the direction, and running back to 0 turns it forward again without playing 0
        // twice. Reset on the first step leaves nothing to play, so the search has to give up and
        // post -1.
        const OrderCase cases[] = {
            { "all Normal", {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 } },
            { "Skip at 5", { { 6, 5.0f } }, { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0 } },
            { "Reset at 3", { { 4, 7.0f } }, { 0, 1, 2, 0, 1, 2, 0 } },
            { "Reverse at 4", { { 5, 6.0f } }, { 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3 } },
            { "Reverse at 0", { { 1, 6.0f } }, { 0, 0, 0 } },
            { "Reset at 0", { { 1, 7.0f } }, { -1, -1, -1 } },
            { "actions outside 0..7 are Normal", { { 1, 99.0f }, { 2, -3.0f } }, { 0, 1, 2 } },
            { "Mute still shows its step", { { 2, 4.0f } }, { 0, 1, 2 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Step16Params params;
            apply (params, { c.actions, {}, {} });
            KovaQuilt2_Step16Engine engine { params };
            SeqEngineDriver d { engine };
            d.playSteps ((int) c.posted.size());
            EXPECT_EQ (d.postedSteps(), c.posted);

            // Every call appends one event: a note for every step shown, but for the muted one.
            for (const auto& call : d.calls)
            {
                ASSERT_EQ (call.events.size(), 1u);
                // The muted step is recognised by the case name, so a renamed or added Mute case
                // must keep that beginning and mute index 1.
                const auto muted = juce::String (c.name).startsWith ("Mute") && call.posted == 1;
                EXPECT_EQ (call.events[0].isRest(), call.posted < 0 || muted || ! call.triggerIn);
            }
        }
    }

    TEST (Step16Engine, OnlySkipAndResetStepsPlayNothing)
    {
        StepValues actions;

        for (int n = 1; n <= 16; ++n)
            actions[n] = n % 3 == 0 ? 7.0f : 5.0f;

        Step16Params params;
        apply (params, { actions, {}, {} });
        KovaQuilt2_Step16Engine engine { params };
        SeqEngineDriver d { engine };
        d.playSteps (3);
        EXPECT_EQ (d.postedSteps(), (std::vector<int> { -1, -1, -1 }));
    }

    /** Step 3 (index 2) divided into four parts in 2000-sample steps; steps 1 and 2 skipped so that
        it plays at the first boundary, sample 100. */
    struct DivideFixture : public ::testing::Test
    {
        static constexpr double spt = 50.0, ticks = 40.0;

        std::vector<Played> play (int blockSize, float probability = 1.0f, juce::int64 seed = 1)
        {
            apply (params, { { { 1, 5.0f }, { 2, 5.0f }, { 3, 3.0f } }, {}, { { 3, probability } } });
            engine.setRandomSeed (seed);
            // The driver is built here because its clock depends on the block size.
            driver = std::make_unique<SeqEngineDriver> (engine, SeqEngineDriver::Clock { spt, ticks, 100, blockSize });
            // Seeding again after the driver is built makes the draws start from the seed,
            // whatever building it did to the engine.
            engine.setRandomSeed (seed);
            // Enough blocks to pass the next boundary at 2100 but not the one at 4100: five of 512
            // samples or three of 1024.
            driver->playBlocks (2200 / blockSize + 1);
            return driver->notes;
        }

        Step16Params params;
        KovaQuilt2_Step16Engine engine { params };
        std::unique_ptr<SeqEngineDriver> driver;
    };

    TEST_F (DivideFixture, PartsFollowEachOtherSubLengthPlusOneApart)
    {
        const auto notes = play (512);
        ASSERT_EQ (notes.size(), 5u);

        // A part is 2000 / 4 = 500 samples long and starts 501 after the one before. The gate of
        // 0.5 makes each note 250 long.
        const juce::int64 expected[] = { 100, 601, 1102, 1603 };

        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (notes[i].sample, expected[i]);
            EXPECT_EQ (notes[i].note, 50);
            EXPECT_EQ (notes[i].length, 250);
        }

        EXPECT_EQ (notes[4].sample, 2100); // the next step, 3
        EXPECT_EQ (notes[4].note, 51);

        // The three later parts come from blocks without a boundary, reported back as sub-steps.
        for (size_t block = 1; block <= 3; ++block)
        {
            const auto& call = driver->calls[block];
            EXPECT_FALSE (call.triggerIn);
            EXPECT_TRUE (call.trigger);
            EXPECT_TRUE (call.noAdvance);
            // The offset counts from the start of the block: 601 - 512 = 89 for the second part.
            EXPECT_EQ (call.sampleOffset, (int) (expected[block] - call.blockStart));
        }

        EXPECT_EQ (driver->stepCounter, 2); // the parts advance nothing
    }

    TEST_F (DivideFixture, APartDueInsideAnEarlierBlockSoundsAtItsStartAndTheBoundaryDropsTheRest)
    {
        const auto notes = play (1024);
        // The second part is due at 601, inside the block that already played the first, so it
        // waits for the block starting at 1024. A call hands out one part, and the next block
        // holds the boundary at 2100, which drops the other two.
        ASSERT_EQ (notes.size(), 3u);
        EXPECT_EQ (notes[0].sample, 100);
        EXPECT_EQ (notes[1].sample, 1024);
        EXPECT_EQ (notes[2].sample, 2100);
        EXPECT_EQ (notes[2].note, 51);
    }

    TEST_F (DivideFixture, ABoundaryThatFindsNoStepStillDropsThePendingParts)
    {
        apply (params, { { { 1, 5.0f }, { 2, 5.0f }, { 3, 3.0f } }, {}, {} });
        SeqEngineDriver d { engine, { spt, ticks, 100, 1024 } };
        // Two blocks play the first part at 100 and the second at 1024, with two parts still
        // pending.
        d.playBlocks (2);

        for (int n = 1; n <= 16; ++n)
            params.setParameterIfOwned ("step16_stepact" + juce::String (n), 5.0f, 0);

        // These blocks reach sample 5120. The one starting at 3072 has no boundary, so a part left
        // pending after 2100 would sound there and make a third note.
        d.playBlocks (3);
        ASSERT_EQ (d.notes.size(), 2u);
        EXPECT_EQ (d.notes[1].sample, 1024);
        EXPECT_EQ (d.postedSteps().back(), -1);
    }

    TEST_F (DivideFixture, TheLastPartIsTestedAgainAndAFailedFirstTestSilencesAll)
    {
        // A seed whose first draw passes 0.5 and whose second fails it: the boundary's test and the
        // last part's are the only draws.
        juce::int64 seed = 1;

        for (;; ++seed)
        {
            // Two nextFloat calls on the same seed foretell the engine's two draws. A test passes
            // when the probability is greater than the draw, and the declarations run from left to
            // right, so first is the boundary's draw.
            juce::Random r (seed);
            const auto first = r.nextFloat(), second = r.nextFloat();

            if (0.5f > first && ! (0.5f > second))
                break;
        }

        auto notes = play (512, 0.5f, seed);
        ASSERT_GE (notes.size(), 3u);
        EXPECT_EQ (notes[2].sample, 1102);
        // When there is a fourth note, it is the next step at 2100. The size test keeps the index
        // in range if there is none.
        EXPECT_NE (notes.size() > 3 ? notes[3].sample : 0, 1603);

        Step16Params silentParams;
        KovaQuilt2_Step16Engine silent { silentParams };
        // A probability of 0 is never greater than a draw, so the test at the boundary fails and
        // no part is queued. The step is still posted.
        apply (silentParams, { { { 1, 5.0f }, { 2, 5.0f }, { 3, 3.0f } }, {}, { { 3, 0.0f } } });
        SeqEngineDriver d { silent, { spt, ticks, 100, 512 } };
        d.playBlocks (4);
        EXPECT_TRUE (d.notes.empty());
        EXPECT_EQ (d.postedSteps().front(), 2);
    }

    TEST (Step16Engine, ARepeatedStepSoundsOnConsecutiveTriggers)
    {
        Step16Params params;
        apply (params, { { { 1, 5.0f }, { 2, 5.0f }, { 3, 2.0f } }, { { 3, 1.0f } }, {} });
        KovaQuilt2_Step16Engine engine { params };
        SeqEngineDriver d { engine };
        d.playSteps (4);
        // The setting 1 gives three plays: the step takes three boundaries of its own before step
        // 3 follows.
        EXPECT_EQ (d.postedSteps(), (std::vector<int> { 2, 2, 2, 3 }));
        ASSERT_EQ (d.notes.size(), 4u);

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (d.notes[i].note, 50);
            EXPECT_EQ (d.notes[i].length, 3000);
            EXPECT_EQ (d.notes[i].sample, (juce::int64) i * 6000);
        }
    }

    TEST (Step16Engine, PerStepVelocityAndGateFlags)
    {
        Step16Params params;
        apply (params, {});
        params.setParameterIfOwned ("step16_velo1", 0.9f, 0);
        params.setParameterIfOwned ("step16_gate1", 0.25f, 0);

        // A true flag selects the step's own value, 0.9 or 0.25, and a false one the shared 0.5.
        // The lengths are fractions of a 6000-sample step.
        const std::tuple<bool, bool, float, int> cases[] = {
            { false, false, 0.5f, 3000 }, { true, false, 0.9f, 3000 }, { false, true, 0.5f, 1500 }, { true, true, 0.9f, 1500 }
        };

        for (const auto& [perStepVelocity, perStepGate, velocity, length] : cases)
        {
            // A new engine for each case starts again at step 1, the one step whose velocity and
            // gate were set.
            KovaQuilt2_Step16Engine engine { params };
            SeqEngineDriver d { engine };
            d.ctrl.veloGlobalStep.store (perStepVelocity);
            d.ctrl.gateGlobalStep.store (perStepGate);
            d.playSteps (1);
            ASSERT_EQ (d.notes.size(), 1u);
            EXPECT_FLOAT_EQ (d.notes[0].velocity, velocity);
            EXPECT_EQ (d.notes[0].length, length);
        }
    }
} // namespace
