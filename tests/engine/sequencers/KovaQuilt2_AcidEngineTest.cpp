/*
 * Tests the Acid engine by playing steps through a driver and reading back the posted step numbers
 * and the events. Parameters are written into the state, window and direction into the driver's
 * controls, and the engine combines both at each step boundary. Table tests make a new state,
 * engine or driver for each row, because an engine remembers its place in the window and would
 * carry it into the next row. The remaining tests use the fixture's own set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "SeqEngineDriver.h"
#include "engine/sequencers/KovaQuilt2_AcidEngine.h"

namespace
{
    struct AcidFixture : public ::testing::Test
    {
        AcidFixture()
        {
            params.buildIds();
            engine.setRandomSeed (7);
        }

        void set (const juce::String& id, float value, int snapshot = 0)
        {
            // A failed ASSERT leaves only this helper, not the calling test; the test is marked as
            // failed but runs on.
            ASSERT_TRUE (params.setParameterIfOwned (id, value, snapshot)) << id;
        }

        void control (SeqCtrlGroup g, float value) { driver.ctrl[g].value.store (value); }

        // The size counts the steps after the first, so size 3 covers four steps and size 0 covers
        // one. Start 14 with size 3 wraps round to 14, 15, 0, 1.
        void window (int start, int size, int direction)
        {
            control (SeqCtrlGroup::strt, (float) start);
            control (SeqCtrlGroup::size, (float) size);
            control (SeqCtrlGroup::dir, (float) direction);
        }

        /** Every step's pitch is its index, so a note (with octave 0 and no shift) names its step. */
        void pitchesNameSteps()
        {
            for (int n = 1; n <= 16; ++n)
                set ("seq_pitch" + juce::String (n), (float) juce::jmin (n - 1, 12));
        }

        // Members are built in this order: the engine needs the state and the driver needs the
        // engine, so the three must not be rearranged.
        AcidParams params;
        KovaQuilt2_AcidEngine engine { params };
        SeqEngineDriver driver { engine };
    };

    struct DirectionCase
    {
        int start, size, direction;
        std::vector<int> steps;
    };

    TEST_F (AcidFixture, WindowsAndDirectionsPlayTheirOrders)
    {
        // Direction 0 runs forwards and 1 backwards from the window's end. Both 2 and 3 go there
        // and back; 2 plays the turning points once, 3 plays them twice. A window of one step
        // stays on it in either.
        const DirectionCase cases[] = {
            { 14, 3, 0, { 14, 15, 0, 1, 14 } },
            { 14, 3, 1, { 1, 0, 15, 14, 1 } },
            { 0, 3, 2, { 0, 1, 2, 3, 2, 1, 0, 1 } },
            { 0, 3, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
            { 6, 0, 2, { 6, 6, 6 } },
            { 6, 0, 3, { 6, 6, 6 } },
            { 0, 15, 2, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1 } },
            { 12, 15, 0, { 12, 13, 14, 15, 0, 1 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "start " << c.start << " size " << c.size << " direction " << c.direction);
            KovaQuilt2_AcidEngine fresh { params };
            SeqEngineDriver d { fresh };
            d.ctrl[SeqCtrlGroup::strt].value.store ((float) c.start);
            d.ctrl[SeqCtrlGroup::size].value.store ((float) c.size);
            d.ctrl[SeqCtrlGroup::dir].value.store ((float) c.direction);
            d.playSteps ((int) c.steps.size());
            EXPECT_EQ (d.postedSteps(), c.steps);
        }
    }

    TEST_F (AcidFixture, ShuffledOrderStartsWithARestThenPlaysPermutationsOfTheWindow)
    {
        // Direction 5 shuffles. The first step has no order to follow yet and is spent on a rest,
        // hence 1 + 4 * 5 steps for five full rounds of a four-step window.
        window (14, 3, 5);
        driver.playSteps (1 + 4 * 5);
        const auto posted = driver.postedSteps();

        EXPECT_EQ (posted[0], -1);
        EXPECT_TRUE (driver.calls[0].events.front().isRest());

        for (int round = 0; round < 5; ++round)
        {
            // Cuts out one round, for round 0 the posted steps 1 to 4. Sorting removes the order,
            // so the comparison holds exactly when each step of the window was played once.
            std::vector<int> order (posted.begin() + 1 + 4 * round, posted.begin() + 5 + 4 * round);
            std::sort (order.begin(), order.end());
            EXPECT_EQ (order, (std::vector<int> { 0, 1, 14, 15 })) << "round " << round;
        }
    }

    TEST_F (AcidFixture, RandomDirectionStaysInTheWindow)
    {
        window (14, 3, 4);
        driver.playSteps (64);

        // Direction 4 draws freely, so repeats are allowed and just membership of the wrapped
        // window is checked.
        for (auto s : driver.postedSteps())
            EXPECT_TRUE (s == 14 || s == 15 || s == 0 || s == 1) << s;
    }

    TEST_F (AcidFixture, RestartByResetCountStartsTheWindowAgain)
    {
        // A count of 0 or less never restarts, 1 goes back to the start on each step, and 4 goes
        // back after four steps.
        const std::pair<int, std::vector<int>> cases[] = {
            { 0, { 3, 4, 5, 6, 7, 8 } },
            { -2, { 3, 4, 5, 6, 7, 8 } },
            { 1, { 3, 3, 3, 3 } },
            { 4, { 3, 4, 5, 6, 3, 4, 5, 6, 3 } },
        };

        for (const auto& [resetCount, steps] : cases)
        {
            SCOPED_TRACE (resetCount);
            KovaQuilt2_AcidEngine fresh { params };
            SeqEngineDriver d { fresh };
            d.ctrl[SeqCtrlGroup::strt].value.store (3.0f);
            // With the widest window the playhead would not come back to 3 within these few steps
            // by itself, so a return to 3 is the restart.
            d.ctrl[SeqCtrlGroup::size].value.store (15.0f);
            d.resetCount = resetCount;
            d.playSteps ((int) steps.size());
            EXPECT_EQ (d.postedSteps(), steps);
        }
    }

    TEST_F (AcidFixture, ATriggerlessCallAppendsOneRestAndPostsNothing)
    {
        driver.playBlocks (3); // the boundary at sample 0, then two blocks without one
        ASSERT_EQ (driver.calls.size(), 3u);

        for (size_t i = 1; i < 3; ++i)
        {
            const auto& c = driver.calls[i];
            ASSERT_EQ (c.events.size(), 1u);
            EXPECT_TRUE (c.events[0].isRest());
            EXPECT_EQ (c.events[0].sampleOffset, -1);
            // Distinct from step -1: the call reports that the shown step should stay as it is.
            EXPECT_EQ (c.posted, SeqStepResult::keepDisplay);
            EXPECT_FALSE (c.trigger);
        }
    }

    struct NoteCase
    {
        const char* name;
        std::vector<std::pair<const char*, float>> steps;      // step 1's values
        std::vector<std::pair<SeqCtrlGroup, float>> controls;
        int note;                                              // -1: a rest
        float velocity;
        int length;
        bool tie;
    };

    TEST_F (AcidFixture, StepValuesMakeTheirNotes)
    {
        using G = SeqCtrlGroup;
        const auto nan = std::numeric_limits<float>::quiet_NaN();
        // The base note is 48 and a step lasts 6000 samples, so the gate of 0.5 gives 3000. The
        // highest row adds up to 48 + 12 + 2 * 12 + 24 = 108, the lowest to 48 - 24 - 24 = 0, and
        // a shift of 90 would reach 174 and is held at 127. A slide ignores the gate: 1.25 * 6000
        // = 7500. A NaN pitch or octave counts as 0, a NaN gate as no length.
        const NoteCase cases[] = {
            { "defaults", {}, {}, 48, 0.5f, 3000, false },
            { "pitch above 12 plays 12", { { "seq_pitch1", 15.0f } }, {}, 60, 0.5f, 3000, false },
            { "pitch below 0 plays 0", { { "seq_pitch1", -3.0f } }, {}, 48, 0.5f, 3000, false },
            { "highest", { { "seq_pitch1", 12.0f }, { "seq_oct1", 2.0f } }, { { G::pShift, 24.0f } }, 108, 0.5f, 3000, false },
            { "lowest", { { "seq_oct1", -2.0f } }, { { G::pShift, -24.0f } }, 0, 0.5f, 3000, false },
            { "clamped to 127", { { "seq_pitch1", 12.0f }, { "seq_oct1", 2.0f } }, { { G::pShift, 90.0f } }, 127, 0.5f, 3000, false },
            { "accent", { { "seq_acc1", 1.0f } }, { { G::velo, 0.5f }, { G::acc, 0.5f } }, 48, 0.75f, 3000, false },
            { "accent at 0.5 is off", { { "seq_acc1", 0.5f } }, { { G::acc, 1.0f } }, 48, 0.5f, 3000, false },
            { "slide lasts 1.25 steps", { { "seq_sld1", 1.0f } }, { { G::gate, 0.1f } }, 48, 0.5f, 7500, true },
            { "gate of 0 samples", {}, { { G::gate, 0.0f } }, -1, 0.0f, 0, false },
            { "velocity 0", {}, { { G::velo, 0.0f } }, -1, 0.0f, 0, false },
            { "off", { { "seq_on1", 0.0f } }, {}, -1, 0.0f, 0, false },
            { "probability 0", { { "seq_prob1", 0.0f } }, {}, -1, 0.0f, 0, false },
            { "NaN pitch and octave", { { "seq_pitch1", nan }, { "seq_oct1", nan } }, {}, 48, 0.5f, 3000, false },
            { "NaN gate", {}, { { G::gate, nan } }, -1, 0.0f, 0, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            AcidParams p;
            p.buildIds();

            for (const auto& [id, value] : c.steps)
                p.setParameterIfOwned (id, value, 0);

            KovaQuilt2_AcidEngine fresh { p };
            SeqEngineDriver d { fresh };
            d.ctrl[G::size].value.store (0.0f); // the window is step 1 alone

            for (const auto& [group, value] : c.controls)
                d.ctrl[group].value.store (value);

            d.playSteps (1);
            const auto& call = d.calls.front();
            ASSERT_EQ (call.events.size(), 1u);
            const auto& e = call.events.front();
            // The step is posted even if it turns out to be a rest, so the display moves on
            // regardless.
            EXPECT_EQ (call.posted, 0);
            EXPECT_EQ (e.note, c.note);

            if (c.note < 0)
            {
                // A rest is checked by its offset of -1; the velocity and length in its row are
                // fillers.
                EXPECT_EQ (e.sampleOffset, -1);
                continue;
            }

            EXPECT_EQ (e.sampleOffset, 0);
            EXPECT_FLOAT_EQ (e.velocity, c.velocity);
            EXPECT_EQ (e.lengthSamples, c.length);
            EXPECT_EQ (e.tie, c.tie);
        }
    }

    TEST_F (AcidFixture, ModulationMovesValuesAndRoundsHalfAwayFromZero)
    {
        using G = SeqCtrlGroup;
        // Source 1 is fully up and source 2 at 0, so a slot can be active and still add nothing.
        driver.setSource (1, 1.0f); // full modulation: 0.999999
        driver.setSource (2, 0.0f);

        // A modulated probability of 0.3 with no modulation rounds to 0 and never sounds.
        set ("seq_prob1", 0.3f);
        // The mere presence of an active slot switches probability from a draw to rounding;
        // without it 0.3 would sound now and then.
        set ("seq_on1_modsrc1", 2.0f);
        set ("seq_on1_moddep1", 1.0f);
        // Step 2: pitch 0 pushed a full 12 semitones; step 3: octave 1 pushed down 4 and clamped to -2.
        set ("seq_pitch2_modsrc1", 1.0f);
        // The push is 12 * 0.999999, just short of 12, and reaches 60 only because the result is
        // rounded.
        set ("seq_pitch2_moddep1", 1.0f);
        set ("seq_oct3", 1.0f);
        set ("seq_oct3_modsrc2", 1.0f);
        // The second slot, fed by source 1: 1 - 4 is about -3, held at -2, which gives 48 - 24 =
        // 24.
        set ("seq_oct3_moddep2", -1.0f);
        // A slot set while the flag is clear (depth 0 on a source) changes nothing: step 4.
        set ("seq_pitch4", 5.0f);
        set ("seq_pitch4_modsrc1", 1.0f);
        // Step 5's slide switched on by modulation.
        set ("seq_sld5_modsrc1", 1.0f);
        // 0.6 * 0.999999 is just above the 0.5 a switch has to exceed.
        set ("seq_sld5_moddep1", 0.6f);

        window (0, 4, 0);
        driver.playSteps (5);
        EXPECT_EQ (driver.firedNotes(), (std::vector<int> { -1, 60, 24, 53, 48 }));
        EXPECT_TRUE (driver.firedCalls()[4].events.front().tie);

        // The window itself: start 0 pushed by +15 lands on 15.
        auto& start = driver.ctrl[G::strt];
        // The control is written directly, so its modActive flag must be set by hand as well. 15 *
        // 0.999999 rounds to 15, and with size 0 that is the whole window, so the engine has to
        // leave its old place at once.
        start.source[0].store (1);
        start.depth[0].store (1.0f);
        start.modActive.store (true);
        driver.ctrl[G::size].value.store (0.0f);
        driver.playSteps (1);
        EXPECT_EQ (driver.postedSteps().back(), 15);
    }

    TEST (AcidRounding, HalfAwayFromZero)
    {
        // The row for -1.0 guards whole negative numbers: taking the floor of x - 0.5 would turn
        // it into -2. A result of -0.0 passes, since it compares equal to 0.0.
        const std::pair<double, double> cases[] = { { 1.5, 2.0 }, { -1.5, -2.0 }, { -1.0, -1.0 }, { -0.2, 0.0 }, { -0.4, 0.0 }, { 0.49, 0.0 } };

        for (const auto& [x, expected] : cases)
            EXPECT_EQ (SeqEngineRules::roundHalfAway (x), expected) << x;
    }

    TEST_F (AcidFixture, ProbabilityDrawsOnlyBelowOne)
    {
        // With a seeded generator, probability 0.5 sounds some steps and rests others.
        set ("seq_prob1", 0.5f);
        // A one-step window makes each of the 40 steps a separate draw on step 1.
        window (0, 0, 0);
        driver.playSteps (40);
        const auto notes = driver.firedNotes();
        const auto sounded = std::count (notes.begin(), notes.end(), 48);
        // About 20 hits are expected. The wide limits rule out a step that nearly always or hardly
        // ever sounds, without tying the test to one exact random sequence.
        EXPECT_GT (sounded, 5);
        EXPECT_LT (sounded, 35);
    }
} // namespace
