/*
 * Plays the Dark sequencer engine through a test driver and compares the steps it posts and the
 * notes it fires with expected values. A DarkSetup describes the buttons, row directions and reset
 * count; DarkRun writes them into parameters and driver; playSteps then feeds step boundaries to
 * the engine, and postedSteps, firedNotes and calls give the outcome. Two rows of eight steps, 0
 * to 7 and 8 to 15, play in turn, and directions, Jumps, Stops and skipped steps alter that order.
 * Position carries on between calls of playSteps, so table cases build a fresh DarkRun.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "SeqEngineDriver.h"
#include "engine/sequencers/KovaQuilt2_DarkEngine.h"

namespace
{
    constexpr int K = SeqStepResult::keepDisplay; // a call that found no step and left the display

    /** Per step (0-based): trigger state and flow mode. */
    struct DarkSetup
    {
        // Keys are 0-based steps and values are raw button settings: silent or skipped in states,
        // jump or stop in modes. A step left out is not written and keeps its default. The order
        // test takes any entry in states to mean that the step makes no sound.
        std::map<int, int> states, modes;
        // Directions of row A and row B: 0 is forward, 1 reversed and 2 shuffled.
        int dirA = 0, dirB = 0;
        // Number of steps after which the order starts again. With 6, steps that a Stop left empty
        // count too: 0, 1, 2, 3, K, K, then 0.
        int resetCount = 0;
    };

    struct DarkRun
    {
        explicit DarkRun (const DarkSetup& setup)
        {
            params.buildIds();

            // The ids count steps from 1, so the state of step 0 goes to darkseq_buttona1.
            for (const auto& [step, state] : setup.states)
                params.setParameterIfOwned ("darkseq_buttona" + juce::String (step + 1), (float) state, 0);

            for (const auto& [step, mode] : setup.modes)
                params.setParameterIfOwned ("darkseq_buttonb" + juce::String (step + 1), (float) mode, 0);

            driver.ctrl[SeqCtrlGroup::darkDir1].value.store ((float) setup.dirA);
            driver.ctrl[SeqCtrlGroup::darkDir2].value.store ((float) setup.dirB);
            driver.resetCount = setup.resetCount;
        }

        // Declaration order matters: the engine is built from params and the driver from the
        // engine, so each must stand after the member it uses.
        DarkParams params;
        KovaQuilt2_DarkEngine engine { params };
        SeqEngineDriver driver { engine };
    };

    // The first two are values for DarkSetup::states, the last two for DarkSetup::modes; the
    // numbers overlap, so they must not be mixed.
    constexpr int silent = 1, skipped = 2, jump = 1, stop = 2;

    struct OrderCase
    {
        const char* name;
        DarkSetup setup;
        std::vector<int> posted;
    };

    TEST (DarkEngine, RowsJumpsAndStopsMakeTheirOrders)
    {
        // Skips steps 2 to 7 and leaves 0 and 1 playable, for the reversed row with a Jump at 2.
        std::map<int, int> loopSkipped;

        for (int s = 2; s < 8; ++s)
            loopSkipped[s] = skipped;

        std::map<int, int> allSkipped;

        for (int s = 0; s < 16; ++s)
            allSkipped[s] = skipped;

        // The expected orders run past the wrap where there is one, so they also fix where the
        // next pass begins. One Jump at 4 loops 0 to 4; with several, the loop runs from the
        // lowest to the highest, so Jumps at 2, 4 and 6 give 2 to 6 and then 2 again. A reversed
        // row walks the same loop from its upper end.
        const OrderCase cases[] = {
            { "defaults", {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0 } },
            { "row A reversed", { {}, {}, 1, 0 }, { 7, 6, 5, 4, 3, 2, 1, 0, 8, 9, 10, 11, 12, 13, 14, 15, 7 } },
            { "row B reversed", { {}, {}, 0, 1 }, { 0, 1, 2, 3, 4, 5, 6, 7, 15, 14, 13, 12, 11, 10, 9, 8, 0 } },
            { "one Jump", { {}, { { 4, jump } } }, { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0 } },
            { "two Jumps", { {}, { { 2, jump }, { 5, jump } } }, { 2, 3, 4, 5, 2, 3, 4, 5, 2 } },
            { "three Jumps", { {}, { { 2, jump }, { 4, jump }, { 6, jump } } }, { 2, 3, 4, 5, 6, 2 } },
            { "two Jumps in a reversed row", { {}, { { 2, jump }, { 5, jump } }, 1, 0 }, { 5, 4, 3, 2, 5, 4 } },
            { "Stop plays once, until the reset count", { {}, { { 3, stop } }, 0, 0, 6 }, { 0, 1, 2, 3, K, K, 0, 1 } },
            { "only the highest Stop stops", { {}, { { 3, stop }, { 9, stop } } }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, K, K } },
            { "a silent step shows, a skipped one does not", { { { 2, silent }, { 4, skipped } }, {} }, { 0, 1, 2, 3, 5 } },
            { "a skipped Stop stops nothing", { { { 3, skipped } }, { { 3, stop } } }, { 0, 1, 2, 4, 5 } },
            { "all skipped", { allSkipped, {} }, { K, K } },
            { "one Jump, the loop all skipped", { { { 0, skipped }, { 1, skipped }, { 2, skipped } }, { { 2, jump } } }, { K, K } },
            // Left alone, this search would never end: the reversed row walks 7 .. 2 (all skipped)
            // while the Jump's test looks at steps 0 .. 2.
            { "one Jump in a reversed row, skipped up to its end", { loopSkipped, { { 2, jump } }, 1, 0 }, { K, K, K } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            DarkRun run (c.setup);
            run.driver.playSteps ((int) c.posted.size());
            EXPECT_EQ (run.driver.postedSteps(), c.posted);

            for (const auto& call : run.driver.calls)
            {
                ASSERT_EQ (call.events.size(), 1u);
                // A call sounds when it posted a step that has no entry in states. K has to be
                // negative for this, because a call that found no step must count as a rest.
                const auto sounds = call.posted >= 0 && c.setup.states.count (call.posted) == 0;
                EXPECT_EQ (call.events.front().isRest(), ! sounds);
            }
        }
    }

    TEST (DarkEngine, ShuffledRowsPlayPermutationsAndKeepInsideAJumpLoop)
    {
        DarkRun both ({ {}, {}, 2, 2 });
        both.driver.playSteps (48);
        const auto posted = both.driver.postedSteps();

        // 48 steps are three passes of 16, the first eight of each from row A and the rest from
        // row B. Sorting removes the random order, so a repeated or missing step still shows.
        for (size_t pass = 0; pass < 3; ++pass)
        {
            std::vector<int> rowA (posted.begin() + (long) pass * 16, posted.begin() + (long) pass * 16 + 8);
            std::vector<int> rowB (posted.begin() + (long) pass * 16 + 8, posted.begin() + (long) pass * 16 + 16);
            std::sort (rowA.begin(), rowA.end());
            std::sort (rowB.begin(), rowB.end());
            EXPECT_EQ (rowA, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
            EXPECT_EQ (rowB, (std::vector<int> { 8, 9, 10, 11, 12, 13, 14, 15 }));
        }

        // One Jump at step 4 (index 3): three picks from steps 1..3, then step 4 ends the pass.
        DarkRun loop ({ {}, { { 3, jump } }, 2, 0 });
        loop.driver.playSteps (40);
        const auto looped = loop.driver.postedSteps();

        for (size_t i = 0; i < looped.size(); ++i)
        {
            // The pass is four steps long, so indices 3, 7, 11 and so on hold the Jump step. The
            // other picks are checked for range, not for being different from each other.
            if (i % 4 == 3)
                EXPECT_EQ (looped[i], 3) << i;
            else
                EXPECT_TRUE (looped[i] >= 0 && looped[i] < 3) << i << ": " << looped[i];
        }
    }

    struct NoteCase
    {
        const char* name;
        int step;
        float pitch;
        std::vector<std::pair<SeqCtrlGroup, float>> controls;
        // The expected MIDI note, or -1 when the step fires none.
        int note;
    };

    TEST (DarkEngine, KnobRangeRowOctaveAndShiftMakeTheNote)
    {
        using G = SeqCtrlGroup;
        // The knob spans 12 semitones at range 0 and 60 at range 4, above a base of 48: 48 + 60 =
        // 108. A knob of 0.5 / 12 plus a little is just over half a semitone and rounds up to 49.
        // In the clamped case 48 + 60 + 24 is already 132 before the octave is added, so 127
        // remains.
        const NoteCase cases[] = {
            { "knob 0", 0, 0.0f, {}, 48 },
            { "knob 1, range 0", 0, 1.0f, {}, 60 },
            { "knob 1, range 4", 0, 1.0f, { { G::darkKnobRng, 4.0f } }, 108 },
            { "knob just above a semitone", 0, 0.5f / 12.0f + 0.00001f, {}, 49 },
            { "all up, clamped", 0, 1.0f, { { G::darkKnobRng, 4.0f }, { G::darkOct1, 2.0f }, { G::pShift, 24.0f } }, 127 },
            { "row B down an octave", 8, 0.0f, { { G::darkOct2, 0.0f }, { G::darkOct1, 2.0f } }, 36 },
            { "velocity 0", 0, 0.0f, { { G::velo, 0.0f } }, -1 },
            { "gate 0", 0, 0.0f, { { G::gate, 0.0f } }, -1 },
            { "NaN knob", 0, std::numeric_limits<float>::quiet_NaN(), {}, 48 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            std::map<int, int> skipOthers;

            // With the other fifteen steps skipped, the first boundary lands on c.step, even when
            // that is in row B.
            for (int s = 0; s < 16; ++s)
                if (s != c.step)
                    skipOthers[s] = skipped;

            DarkRun run ({ skipOthers, {} });
            run.params.setParameterIfOwned ("darkseq_pitch" + juce::String (c.step + 1), c.pitch, 0);

            for (const auto& [group, value] : c.controls)
                run.driver.ctrl[group].value.store (value);

            run.driver.playSteps (1);
            EXPECT_EQ (run.driver.firedNotes(), (std::vector<int> { c.note }));
        }
    }

    TEST (DarkEngine, ModulatedKnobAndDirection)
    {
        DarkRun run ({});
        run.driver.setSource (1, 1.0f);
        run.params.setParameterIfOwned ("darkseq_pitch1_modsrc2", 1.0f, 0);
        run.params.setParameterIfOwned ("darkseq_pitch1_moddep2", 1.0f, 0);

        // Row A's direction pushed from forward to reverse: depth 0.5 gives about 0.41, and
        // 0.41 x 3.33 rounds to 1.
        auto& dir = run.driver.ctrl[SeqCtrlGroup::darkDir1];
        dir.source[0].store (1);
        dir.depth[0].store (0.5f);
        dir.modActive.store (true);

        // Eight steps cover the reversed row once. Step 0 comes last, so its modulated knob is
        // read from the last note: 48 + 12 = 60.
        run.driver.playSteps (8);
        EXPECT_EQ (run.driver.postedSteps(), (std::vector<int> { 7, 6, 5, 4, 3, 2, 1, 0 }));
        EXPECT_EQ (run.driver.firedNotes().back(), 60); // knob 0 pushed to 1
    }
} // namespace
