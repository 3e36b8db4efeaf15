/*
 * Checks how the Euclid engine spreads pulses over steps and how its four tracks sound, publish
 * their patterns and react to changed settings. The pattern builder is called directly; the other
 * tests go through EuclidFixture, which sets parameters by id, lets the driver play steps and then
 * reads notes, posted counters and published patterns. Tracks are told apart by their default
 * notes 60, 64, 67 and 71. Notes pile up in the driver across playSteps calls, so a later check
 * sees the earlier ones as well.
 */
#include <gtest/gtest.h>

#include "SeqEngineDriver.h"
#include "engine/sequencers/KovaQuilt2_EuclidEngine.h"

namespace
{
    juce::String asText (const std::vector<int>& pattern)
    {
        juce::String s;

        // A value of 1 is a pulse; whatever else the pattern holds is drawn as a dot.
        for (auto v : pattern)
            s << (v == 1 ? "x" : ".");

        return s;
    }

    TEST (EuclidEngine, BuildPatternSpreadsPulsesAndStartsOnOne)
    {
        // Steps, pulses and the expected pattern. The last two cases are out of range: 12 pulses
        // on 7 steps are cut to 7, and 0 steps with 0 pulses become one step with a pulse.
        const std::tuple<int, int, const char*> cases[] = {
            { 5, 2, "x.x.." }, { 8, 3, "x..x..x." }, { 8, 5, "x.xx.xx." }, { 8, 6, "xxx.xxx." },
            { 12, 5, "x.x..x.x..x." }, { 13, 5, "x..x.x..x.x.." }, { 16, 4, "x...x...x...x..." },
            { 16, 5, "x..x..x..x..x..." }, { 16, 7, "x.x.x..x.x.x..x." }, { 16, 9, "x.x.x.xx.x.x.xx." },
            { 16, 16, "xxxxxxxxxxxxxxxx" }, { 4, 1, "x..." }, { 6, 5, "xxxxx." }, { 1, 1, "x" },
            { 9, 3, "x..x..x.." }, { 7, 12, "xxxxxxx" }, { 0, 0, "x" },
        };

        for (const auto& [n, k, expected] : cases)
        {
            KovaQuilt2_EuclidEngine::Pattern out;
            const auto length = KovaQuilt2_EuclidEngine::buildPattern (n, k, out);
            // Only the first length entries belong to the pattern. Comparing them as text checks
            // the returned length too.
            EXPECT_EQ (asText (std::vector<int> (out.begin(), out.begin() + length)), juce::String (expected)) << n << ", " << k;
        }
    }

    struct EuclidFixture : public ::testing::Test
    {
        EuclidFixture() { params.buildIds(); }

        // A failed ASSERT leaves just this function, so the test that called it runs on with the
        // old value.
        void set (const juce::String& id, float value) { ASSERT_TRUE (params.setParameterIfOwned (id, value, 0)) << id; }

        /** The counters at which a track sounded, found by its note. */
        std::vector<int> countersOf (int note) const
        {
            // Dividing by 6000 works for the driver's default clock, where a step lasts 6000
            // samples and the first boundary is at 0: a note at sample 12000 gives 2. The result
            // counts steps since the driver started and is not wrapped to a track's length.
            std::vector<int> counters;

            for (const auto& n : driver.notes)
                if (n.note == note)
                    counters.push_back ((int) (n.sample / 6000));

            return counters;
        }

        EuclidParams params;
        KovaQuilt2_EuclidEngine engine { params };
        SeqEngineDriver driver { engine };
    };

    TEST_F (EuclidFixture, DefaultsSoundTheirTracksAndPublishTheirPatterns)
    {
        driver.playSteps (16);

        EXPECT_EQ (countersOf (60), (std::vector<int> { 0, 4, 8, 12 }));
        EXPECT_EQ (countersOf (64), (std::vector<int> { 2, 6, 10, 14 }));
        // Track 3 has 12 steps, so counter 14 reads its pattern at 14 - 12 = 2, which is a pulse.
        EXPECT_EQ (countersOf (67), (std::vector<int> { 2, 6, 10, 14 }));
        EXPECT_EQ (countersOf (71), (std::vector<int> { 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14 }));

        EuclidParams::PatternList panel;
        // Taking the patterns succeeds once per change; the second take below returns false
        // because the four further steps altered nothing.
        ASSERT_TRUE (params.takePublishedPatterns (panel));
        ASSERT_EQ (panel.size(), 4u);
        EXPECT_EQ (asText (panel[0]), "x...x...x...x...");
        EXPECT_EQ (asText (panel[1]), "..x...x.");
        EXPECT_EQ (asText (panel[2]), "..x...x...x.");
        EXPECT_EQ (asText (panel[3]), "xxx.xxx.");

        // Nothing changed since: nothing new is published.
        driver.playSteps (4);
        EXPECT_FALSE (params.takePublishedPatterns (panel));
    }

    TEST_F (EuclidFixture, TheDisplayShowsTheCounterAndATriggerlessCallRests)
    {
        driver.playBlocks (14); // 7168 samples: boundaries at 0 and 6000
        // Fourteen blocks give two entries, so postedSteps leaves out the calls without a
        // boundary. Those are checked one by one below.
        EXPECT_EQ (driver.postedSteps(), (std::vector<int> { 0, 1 }));

        for (const auto& c : driver.calls)
        {
            if (! c.triggerIn)
            {
                ASSERT_EQ (c.events.size(), 1u);
                EXPECT_TRUE (c.events[0].isRest());
                EXPECT_EQ (c.posted, SeqStepResult::keepDisplay);
            }
        }
    }

    TEST_F (EuclidFixture, StepsPulsesAndRotation)
    {
        // Steps and pulses are stored one below their number, so 3 means 4 steps and 0 means 1
        // pulse. Rotation is stored as it is and moves the pattern later: x... turned by 1 is
        // .x.., which sounds at 1 and 5.
        set ("euclid_trk1_steps", 3.0f); // 4 steps
        set ("euclid_trk1_pulse", 0.0f); // 1 pulse
        set ("euclid_trk1_rot", 1.0f);
        // Rotation wraps at the track's length: 18 on 8 steps leaves 2.
        set ("euclid_trk2_rot", 18.0f);  // on 8 steps: as 2
        set ("euclid_trk3_onoff", 0.0f); // keeps its pattern published
        driver.playSteps (8);

        EXPECT_EQ (countersOf (60), (std::vector<int> { 1, 5 }));
        EXPECT_EQ (countersOf (64), (std::vector<int> { 2, 6 }));
        EXPECT_TRUE (countersOf (67).empty());

        EuclidParams::PatternList panel;
        ASSERT_TRUE (params.takePublishedPatterns (panel));
        EXPECT_EQ (asText (panel[0]), ".x..");
        EXPECT_EQ (asText (panel[1]), "..x...x.");
        EXPECT_EQ (asText (panel[2]), "..x...x...x.");
    }

    TEST_F (EuclidFixture, ANewStepCountIsReadAtTheCounterInTheSameStep)
    {
        driver.playSteps (10);
        set ("euclid_trk1_steps", 3.0f); // 16 -> 4 steps, 4 pulses: every step
        driver.playSteps (1);
        // Counter 10 is silent in the 16-step pattern x...x...x...x... and falls on a pulse once
        // the track has 4 steps with 4 pulses. A note there shows that the pattern was rebuilt
        // before it was read, not one step later.
        EXPECT_EQ (countersOf (60).back(), 10);
    }

    TEST_F (EuclidFixture, PitchRelativeTracksFollowTrackOne)
    {
        driver.ctrl[SeqCtrlGroup::pShift].value.store (2.0f);
        set ("euclid_trk2_prelmode", 1.0f);
        set ("euclid_trk2_pshift", 4.0f);
        set ("euclid_trk2_steps", 0.0f); // one step: sounds every time
        // With tracks 3 and 4 off, the three notes can come from tracks 1 and 2 alone. Their order
        // in the list is track 1 first, then track 2.
        set ("euclid_trk3_onoff", 0.0f);
        set ("euclid_trk4_onoff", 0.0f);
        driver.playSteps (2);

        // Counter 0: track 1 sounds 62 and track 2 2 + (62 + 4); counter 1: track 1 is silent, so
        // track 2 follows its pitch value, 2 + (60 + 4).
        ASSERT_EQ (driver.notes.size(), 3u);
        EXPECT_EQ (driver.notes[0].note, 62);
        EXPECT_EQ (driver.notes[1].note, 68);
        EXPECT_EQ (driver.notes[2].note, 66);
    }

    TEST_F (EuclidFixture, GlobalOrPerTrackVelocityAndGate)
    {
        set ("euclid_trk1_velo", 0.9f);
        set ("euclid_trk1_gate", 0.25f);
        // The two flags are true for the track's own value and false for the shared control, which
        // stands at 0.5. Lengths follow from the 6000-sample step: 0.5 gives 3000 and 0.25 gives
        // 1500.
        const std::tuple<bool, bool, float, int> cases[] = {
            { false, false, 0.5f, 3000 }, { true, false, 0.9f, 3000 }, { false, true, 0.5f, 1500 }, { true, true, 0.9f, 1500 }
        };

        for (const auto& [perTrackVelocity, perTrackGate, velocity, length] : cases)
        {
            // All four engines share the fixture's params, so the flags have to be raised again
            // for each; otherwise the new engine could have no pattern to play and the check for
            // notes would fail.
            for (auto& r : params.rebuild) // a new engine starts from empty patterns
                r.store (true);

            KovaQuilt2_EuclidEngine e { params };
            SeqEngineDriver d { e };
            d.ctrl.veloGlobalStep.store (perTrackVelocity);
            d.ctrl.gateGlobalStep.store (perTrackGate);
            d.playSteps (1);
            ASSERT_FALSE (d.notes.empty());
            EXPECT_EQ (d.notes[0].note, 60);
            EXPECT_FLOAT_EQ (d.notes[0].velocity, velocity);
            EXPECT_EQ (d.notes[0].length, length);
        }
    }

    TEST_F (EuclidFixture, AModulatedPatternIsRebuiltEveryStep)
    {
        driver.setSource (1, 1.0f);
        set ("euclid_trk1_pulse_modsrc1", 1.0f);
        set ("euclid_trk1_pulse_moddep1", 1.0f); // 4 pulses pushed to 16
        driver.playSteps (3);
        // Unmodulated, track 1 would sound at counter 0 and stay silent at 1 and 2.
        EXPECT_EQ (countersOf (60), (std::vector<int> { 0, 1, 2 }));

        EuclidParams::PatternList panel;
        ASSERT_TRUE (params.takePublishedPatterns (panel));
        EXPECT_EQ (asText (panel[0]), "xxxxxxxxxxxxxxxx");
    }

    TEST_F (EuclidFixture, RestartByResetCountReturnsTheCounterToZero)
    {
        driver.resetCount = 3;
        driver.playSteps (7);
        // The count of 3 is shorter than every default pattern, so the return to 0 comes from the
        // restart and not from a pattern's end.
        EXPECT_EQ (driver.postedSteps(), (std::vector<int> { 0, 1, 2, 0, 1, 2, 0 }));
    }
} // namespace
