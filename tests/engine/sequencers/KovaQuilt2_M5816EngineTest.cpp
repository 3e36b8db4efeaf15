/*
 * Tests how the M5816 engine picks steps from its window and how it repeats, divides, joins and
 * slides them. M5816Fixture plays whole steps on the driver's default clock, while
 * M5816PartsFixture uses short steps, so that the parts of a divided step fall into separate
 * blocks. Tests set parameters by id, play, and compare posted steps and Played records, which
 * hold sample, note, length, velocity and tie. Where settings must not carry over from one case to
 * the next, the test builds its own params, engine and driver.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SeqEngineDriver.h"
#include "engine/sequencers/KovaQuilt2_M5816Engine.h"

namespace
{
    using Played = SeqEngineDriver::Played;

    /** One engine on its own state; the window is steps 1..4 forward unless a test says otherwise,
        and every step's pitch names it. */
    struct M5816Fixture : public ::testing::Test
    {
        explicit M5816Fixture (SeqEngineDriver::Clock clock = {}) : driver (engine, clock)
        {
            params.buildIds();

            // Steps 1 to 13 get pitches 0 to 12, and steps 14 to 16 share 12. Setting goes through
            // set because a GoogleTest ASSERT cannot stand directly in a constructor.
            for (int n = 1; n <= 16; ++n)
                set ("m5816_pitch" + juce::String (n), (float) juce::jmin (n - 1, 12));

            // The size control holds one less than the number of steps, so 3 gives a window of
            // four.
            driver.ctrl[SeqCtrlGroup::size].value.store (3.0f);
            // A fixed seed makes the shuffled order the same on each run.
            engine.setRandomSeed (3);
        }

        void set (const juce::String& id, float value) { ASSERT_TRUE (params.setParameterIfOwned (id, value, 0)) << id; }

        /** id of step (0-based) and, for the part ids, part (0-based). */
        static juce::String stepId (const char* base, int step) { return base + juce::String (step + 1); }
        static juce::String partId (int step, const char* kind, int part)
        {
            return "m5816_step" + juce::String (step + 1) + kind + juce::String (part + 1);
        }

        M5816Params params;
        KovaQuilt2_M5816Engine engine { params };
        SeqEngineDriver driver;
    };

    /** 2000-sample steps in 512-sample blocks with the first boundary at sample 100: a part lasts 500
        samples and the parts of a step fall at 100, 601, 1102 and 1603. */
    struct M5816PartsFixture : public M5816Fixture
    {
        M5816PartsFixture() : M5816Fixture ({ 50.0, 40.0, 100, 512 }) {}

        // Four blocks are 2048 samples, which takes in the last part at 1603 and ends before the
        // next boundary at 2100.
        void playFirstStep() { driver.playBlocks (4); }
    };

    TEST_F (M5816Fixture, SkippedStepsArePassedOverAndAnAllSkippedWindowFindsNothing)
    {
        set ("m5816_skip3", 1.0f);
        driver.playSteps (6);
        EXPECT_EQ (driver.postedSteps(), (std::vector<int> { 0, 1, 3, 0, 1, 3 }));

        for (int n = 1; n <= 4; ++n)
            set (stepId ("m5816_skip", n - 1), 1.0f);

        driver.playSteps (3);
        const auto posted = driver.postedSteps();
        // Posted steps pile up, so the last three of the nine entries belong to the fully skipped
        // window.
        EXPECT_EQ (std::vector<int> (posted.end() - 3, posted.end()), (std::vector<int> { -1, -1, -1 }));

        // The lists did not move: the order goes on where it stood.
        set ("m5816_skip1", 0.0f);
        set ("m5816_skip2", 0.0f);
        driver.playSteps (2);
        // The last step played before the window was skipped was 3. The order therefore resumes
        // with 0 and then 1, and step 3 is still skipped.
        EXPECT_EQ (driver.postedSteps().back(), 1);
    }

    TEST_F (M5816Fixture, ShuffledDirectionStartsWithARestThenPlaysPermutations)
    {
        driver.ctrl[SeqCtrlGroup::dir].value.store (5.0f);
        driver.playSteps (9);
        auto posted = driver.postedSteps();
        EXPECT_EQ (posted[0], -1);
        // Entry 0 is the opening rest and stays out of the sorting. Entries 1 to 4 and 5 to 8 are
        // two passes, each of which must contain all four steps once.
        std::sort (posted.begin() + 1, posted.begin() + 5);
        std::sort (posted.begin() + 5, posted.end());
        EXPECT_EQ (posted, (std::vector<int> { -1, 0, 1, 2, 3, 0, 1, 2, 3 }));
    }

    TEST_F (M5816Fixture, StepCountsOutsideTheTablePlayOnce)
    {
        // 3 is the setting for playing once; the other values must act the same.
        for (const auto count : { 3.0f, 7.0f, -1.0f, 1.0e9f })
        {
            M5816Params p;
            p.buildIds();
            p.setParameterIfOwned ("m5816_scount1", count, 0);
            KovaQuilt2_M5816Engine e { p };
            SeqEngineDriver d { e };
            d.ctrl[SeqCtrlGroup::size].value.store (1.0f);
            d.playSteps (3);
            EXPECT_EQ (d.postedSteps(), (std::vector<int> { 0, 1, 0 })) << count;
            // Three notes for three triggers show that no part was added, and the posted order
            // shows that step 0 was not repeated.
            EXPECT_EQ (d.notes.size(), 3u) << count;
        }
    }

    TEST_F (M5816Fixture, ARepeatedStepSoundsOnConsecutiveTriggersAndAnOffPartRests)
    {
        set ("m5816_scount1", 6.0f); // four times
        set (partId (0, "_subonoff", 1), 0.0f);
        driver.playSteps (5);
        // The second of the four repeats is off: it uses up its trigger, rests and posts -1. The
        // notes come at triggers 0, 2, 3 and 4, so notes[2] is at 3 x 6000 = 18000. A repeat keeps
        // the full step as its base, hence a length of 0.5 x 6000.
        EXPECT_EQ (driver.postedSteps(), (std::vector<int> { 0, -1, 0, 0, 1 }));
        ASSERT_EQ (driver.notes.size(), 4u);
        EXPECT_EQ (driver.notes[0].length, 3000);
        EXPECT_EQ (driver.notes[2].sample, 18000);
    }

    TEST_F (M5816PartsFixture, PartsSwitchedOffRestAtTheirTimes)
    {
        set ("m5816_scount1", 0.0f); // four parts
        set (partId (0, "_subonoff", 1), 0.0f);
        set (partId (0, "_subonoff", 3), 0.0f);
        playFirstStep();

        EXPECT_EQ (driver.notes, (std::vector<Played> { { 100, 48, 250, 0.5f, false }, { 1102, 48, 250, 0.5f, false } }));
        // One part is due per block, so calls 1 and 3 are the second and fourth parts, the two
        // that are off.
        EXPECT_TRUE (driver.calls[1].events.front().isRest());
        EXPECT_TRUE (driver.calls[3].events.front().isRest());
    }

    TEST_F (M5816PartsFixture, AJoinedPartIsSilentAndLengthensThePartBefore)
    {
        set ("m5816_scount1", 0.0f);
        // The flag sits on the first part and joins the second to it: 500 for the first part plus
        // half of the second gives 750 samples.
        set (partId (0, "_subconnect", 0), 1.0f);
        playFirstStep();

        EXPECT_EQ (driver.notes, (std::vector<Played> { { 100, 48, 750, 0.5f, false }, { 1102, 48, 250, 0.5f, false },
                                                         { 1603, 48, 250, 0.5f, false } }));
    }

    TEST_F (M5816PartsFixture, ASlidStepTiesOnlyWhereItsPartsLetIt)
    {
        // Undivided: 1.25 steps with tie.
        set ("m5816_sld1", 1.0f);
        set ("m5816_scount1", 3.0f);
        driver.playSteps (1);
        // The slide replaces the gate of 0.5 by 1.25: 1.25 x 2000 = 2500 samples, held past the
        // next boundary.
        EXPECT_EQ (driver.notes.back(), (Played { 100, 48, 2500, 0.5f, true }));
    }

    TEST_F (M5816PartsFixture, ASlidStepDividedInTwoTiesItsLastPart)
    {
        set ("m5816_sld1", 1.0f);
        set ("m5816_scount1", 2.0f); // two parts of 1000 samples
        playFirstStep();
        // Two parts of 1000 samples lie 1001 apart. The first keeps its gate, 0.5 x 1000; only the
        // last is lengthened, 1.25 x 1000, and tied into the next step.
        EXPECT_EQ (driver.notes, (std::vector<Played> { { 100, 48, 500, 0.5f, false }, { 1101, 48, 1250, 0.5f, true } }));
    }

    TEST_F (M5816PartsFixture, ADividedStepThatIsOffOrFailsItsTestSoundsNoPart)
    {
        // Both ids are set to 0: the step is switched off in one run and has no chance of passing
        // its test in the other. It still shows on the display.
        for (const auto* id : { "m5816_on1", "m5816_prob1" })
        {
            M5816Params p;
            p.buildIds();
            p.setParameterIfOwned ("m5816_scount1", 0.0f, 0);
            p.setParameterIfOwned (id, 0.0f, 0);
            KovaQuilt2_M5816Engine e { p };
            SeqEngineDriver d { e, { 50.0, 40.0, 100, 512 } };
            d.playBlocks (4);
            EXPECT_TRUE (d.notes.empty()) << id;
            EXPECT_EQ (d.postedSteps().front(), 0) << id;
        }
    }
} // namespace
