/*
 * Steps the engine through real parameter records, a modulation buffer and a control snapshot, and
 * checks the events and displayed cells that come back. The fixture seeds the walk and hands over
 * the modulation block before a test sets its values; the test then fires steps, reading the note
 * from the event and the cell from the display. Cell 0 is the centre and cells 1 to 6 form the
 * ring. Weights of 0 and 1 pin down certain outcomes, shares over many steps check the random
 * ones, and a reference generator with the same seed checks the order of the draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/HexaParams.h"
#include "engine/KovaQuilt2_HexaEngine.h"
#include "common/ModSourceBuffer.h"
#include "engine/SeqCtrlParams.h"
#include "support/CaseName.h"

namespace
{
    constexpr int blockLength = 64;
    constexpr double samplesPerTick = 10.0;
    constexpr double stepTicks = 120.0; // one step = 1200 samples
    constexpr juce::int64 seed = 20240611;

    /** One engine over real parameter records and a real modulation buffer, with a seeded walk.
        Every cell c has pitch c, so a note names the cell it came from. */
    struct HexaEngineFixture : public ::testing::Test
    {
        HexaEngineFixture()
        {
            // The ids come first because setHexa, used below, asserts that the record owns the id
            // it is given. Likewise the buffer gets its length before its block goes to the
            // engine.
            params.buildIds();
            mods.prepare (blockLength);
            engine.setModulationBlock (mods.getBlock());
            engine.setRandomSeed (seed);

            for (int c = 0; c < KovaQuilt2_HexaEngine::numCells; ++c)
                setHexa ("hexa_pitch" + juce::String (c + 1), (float) c);
        }

        // A mistyped id fails the test here instead of silently leaving a default in place. ASSERT
        // leaves this helper alone, so the calling test still runs on.
        void setHexa (const juce::String& id, float value) { ASSERT_TRUE (params.setParameterIfOwned (id, value, 0)); }

        /** Sets a whole weight row, "hexa_stepact" 1..5 and the like. */
        template <size_t N>
        void setWeights (const char* base, const std::array<float, N>& weights)
        {
            for (size_t i = 0; i < N; ++i)
                setHexa (base + juce::String ((int) i + 1), weights[i]);
        }

        void setControl (SeqCtrlGroup group, float value) { ctrl[group].value.store (value); }

        /** Fills one modulation channel with a constant. */
        void setChannel (int channel, float value)
        {
            juce::FloatVectorOperations::fill (mods.getBuffer().getWritePointer (channel), value, blockLength);
        }

        /** One call of step; exactly one event must come back. */
        NoteEvent fire (int offset = 0, int stepCounter = 0, int resetCount = 0, bool fired = true,
                        double spt = samplesPerTick)
        {
            std::vector<NoteEvent> out;
            const auto result = step (engine, out, offset, stepCounter, resetCount, fired, spt);

            // A step that does not move the walk publishes keepDisplay, so the last cell stays
            // readable through cell().
            if (result.stepDisplay != SeqStepResult::keepDisplay)
                display = result.stepDisplay;

            EXPECT_EQ (out.size(), 1u);
            EXPECT_EQ (result.trigger, fired);
            EXPECT_EQ (result.sampleOffset, fired ? offset : -1);
            EXPECT_FALSE (result.noAdvance);
            // EXPECT does not stop on failure, so an empty list is caught here before front()
            // could read from it.
            return out.empty() ? NoteEvent {} : out.front();
        }

        /** One step of an engine with this fixture's controls; an unfired step has no offset. */
        SeqStepResult step (KovaQuilt2_HexaEngine& e, std::vector<NoteEvent>& out, int offset = 0, int stepCounter = 0,
                            int resetCount = 0, bool fired = true, double spt = samplesPerTick)
        {
            SeqStepContext context { ctrl };
            context.trigger = fired;
            context.samplesPerTick = spt;
            context.stepTicks = stepTicks;
            context.sampleOffset = fired ? offset : -1;
            context.stepCounter = stepCounter;
            context.resetCount = resetCount;
            context.numSamples = blockLength;

            SeqStepResult result { out, context };
            e.step (context, result);
            return result;
        }

        int cell() const { return display; }

        /** Fires n steps and returns the cell published after each. */
        std::vector<int> walk (int n)
        {
            std::vector<int> cells;

            for (int i = 0; i < n; ++i)
            {
                fire();
                cells.push_back (cell());
            }

            return cells;
        }

        HexaParams params;
        SeqCtrlSnapshot ctrl { 0 };
        ModSourceBuffer mods;
        // Built from params, so it must be declared after it: members are constructed in
        // declaration order. Being declared after mods as well, it is destroyed before the buffer
        // whose block it was given.
        KovaQuilt2_HexaEngine engine { params };
        int display = -1; // the cell last published
        ModDepthCurvesRef curves;
    };

    void expectRest (const NoteEvent& e)
    {
        EXPECT_EQ (e.note, -1);
        EXPECT_EQ (e.sampleOffset, -1);
        EXPECT_EQ (e.lengthSamples, 0);
        EXPECT_FALSE (e.tie);
        EXPECT_EQ (e.velocity, 0.0f);
    }

    /** Observed shares of the outcomes against their probabilities. With n of several
        tens of thousands a share's standard deviation is below 0.003, so 0.02 is more than
        six deviations: the check cannot fail by chance, and the seed makes it repeatable. */
    void expectShares (const std::vector<int>& counts, const std::vector<double>& probabilities, int n)
    {
        // The loop below indexes both lists by the same i, so a difference in size has to stop the
        // check first.
        ASSERT_EQ (counts.size(), probabilities.size());

        for (size_t i = 0; i < counts.size(); ++i)
            EXPECT_NEAR ((double) counts[i] / n, probabilities[i], 0.02) << "outcome " << i;
    }
}

//==============================================================================
TEST_F (HexaEngineFixture, FirstFiredStepPlaysTheCentreWithTheStepsValues)
{
    setHexa ("hexa_pitch1", 5.0f);
    const auto e = fire (17);

    EXPECT_EQ (cell(), 0);
    EXPECT_EQ (e.id, -1);
    // 48 is the note for pitch 0 with octave 0 and no shift; the other tests measure from it too.
    EXPECT_EQ (e.note, 48 + 5);
    EXPECT_EQ (e.sampleOffset, 17);
    EXPECT_FLOAT_EQ (e.velocity, 0.5f);
    EXPECT_EQ (e.lengthSamples, 600); // gate 0.5 of 1200 samples
    EXPECT_FALSE (e.tie);
}

TEST_F (HexaEngineFixture, ResetForgetsTheCellSoTheWalkRestartsAtTheCentre)
{
    walk (3);
    // The default walk has reached 0, 1, 2, so without the reset the next step would show cell 3
    // rather than the centre.
    ASSERT_EQ (cell(), 2);

    engine.reset();
    fire();
    EXPECT_EQ (cell(), 0);
}

TEST_F (HexaEngineFixture, AnUnfiredStepIsARestThatDrawsNothingAndDoesNotMove)
{
    // Equal weights and a trigger probability of 0.5 make the fired steps depend on random draws,
    // so one extra draw in an unfired step would set the two engines apart.
    setWeights<5> ("hexa_stepact", { 1, 1, 1, 1, 1 });
    setHexa ("hexa_trigprob", 0.5f);

    HexaParams twinParams;
    // The twin gets its values by copying the snapshot, which gives both engines the same settings
    // without setting each id again.
    twinParams.snapshots[0] = params.snapshots[0];
    KovaQuilt2_HexaEngine twin { twinParams };
    twin.setRandomSeed (seed);

    for (int i = 0; i < 50; ++i)
    {
        // On the first pass no cell has been published yet, so this is -1 and has to stay so after
        // the unfired step.
        const auto before = cell();
        expectRest (fire (0, 0, 0, false));
        EXPECT_EQ (cell(), before);

        const auto e = fire (3);

        std::vector<NoteEvent> out;
        // The twin sees the fired steps alone, while the fixture's engine has an unfired step
        // before each of them. Equal cells and notes show that the unfired steps left both
        // generator and position untouched.
        const auto twinResult = step (twin, out, 3);

        EXPECT_EQ (cell(), twinResult.stepDisplay);
        EXPECT_EQ (e.note, out.front().note);
    }
}

//==============================================================================
struct WalkCase
{
    const char* name;
    // Weights for leaving a ring cell, in order: clockwise, anticlockwise, stay, a randomly drawn
    // ring cell, centre.
    std::array<float, 5> stepAct;
    // Weights for leaving the centre: entry 0 stays there, and entry i goes to ring cell i.
    std::array<float, 7> centreStep;
    std::vector<int> cells;
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class HexaCertainWalk : public HexaEngineFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P (HexaCertainWalk, WeightsOfOneAndZeroGiveOneWalk)
{
    const auto& c = GetParam();
    setWeights ("hexa_stepact", c.stepAct);
    setWeights ("hexa_centerstepact", c.centreStep);

    std::vector<int> notes;

    for (size_t i = 0; i < c.cells.size(); ++i)
        notes.push_back (fire().note - 48); // cell c plays pitch c

    EXPECT_EQ (notes, c.cells);
}

// The first step shows the centre whatever the weights are; the rows count from the second step
// on. In "Anticlockwise" the centre row picks entry 6, then the ring row walks 5, 4, 3, 2, 1 and
// wraps back to 6. In "CentreStays" the ring is not reached, so the clockwise weight has no
// effect.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaCertainWalk, ::testing::Values (
    WalkCase { "Clockwise",     { 1, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0, 0, 0 }, { 0, 1, 2, 3, 4, 5, 6, 1, 2 } },
    WalkCase { "Anticlockwise", { 0, 1, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0, 1 }, { 0, 6, 5, 4, 3, 2, 1, 6 } },
    WalkCase { "Stay",          { 0, 0, 1, 0, 0 }, { 0, 0, 0, 1, 0, 0, 0 }, { 0, 3, 3, 3, 3 } },
    WalkCase { "ToCentre",      { 0, 0, 0, 0, 1 }, { 0, 0, 1, 0, 0, 0, 0 }, { 0, 2, 0, 2, 0 } },
    WalkCase { "CentreStays",   { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0 } }),
    caseName);

TEST_F (HexaEngineFixture, ResetCountRestartsTheWalkAtTheCentreOnItsMultiples)
{
    std::vector<int> cells;

    for (int counter = 0; counter < 10; ++counter)
    {
        // With a reset count of 4 the counters 0, 4 and 8 land on the centre; counter 4 would
        // otherwise go on from cell 3 to cell 4. A count of 0, the default of fire, turns the
        // restart off: the other tests leave the step counter at 0 and still walk on.
        fire (0, counter, 4);
        cells.push_back (cell());
    }

    EXPECT_EQ (cells, (std::vector<int> { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 }));
}

//==============================================================================
// From the centre with every move weighted alike (or all at 0), and every ring move going back
// to the centre, each step from the centre shows the centre row's choice.
struct CentreRowCase
{
    const char* name;
    float weight;
    std::vector<double> shares; // centre, ring 1..6
};

class HexaCentreRow : public HexaEngineFixture, public ::testing::WithParamInterface<CentreRowCase> {};

TEST_P (HexaCentreRow, CentreMovesAreChosenByTheirWeights)
{
    const auto w = GetParam().weight;
    setWeights<5> ("hexa_stepact", { 0, 0, 0, 0, 1 });
    setWeights<7> ("hexa_centerstepact", { w, w, w, w, w, w, w });

    constexpr int n = 42000;
    std::vector<int> counts (7, 0);
    // The very first step goes to the centre without a choice, so it is taken before counting
    // begins.
    fire();

    for (int i = 0; i < n; ++i)
    {
        // Brings the walk back from the ring without counting, so that the counted step below
        // starts at the centre. The ring weights send it straight back, which takes one step.
        while (cell() != 0)
            fire();

        fire();
        ++counts[(size_t) cell()];
    }

    expectShares (counts, GetParam().shares, n);
}

// Seven weights of 0.5 give each move 1/7. With all weights at 0 the walk does not stop: it
// spreads over the six ring cells and leaves out staying on the centre.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaCentreRow, ::testing::Values (
    CentreRowCase { "EqualWeights", 0.5f, { 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0, 1 / 7.0 } },
    CentreRowCase { "AllZeroNeverStays", 0.0f, { 0.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0 } }),
    caseName);

// From a ring cell with the five moves alike: each move 1/5, and "?" spreads its fifth over
// the six ring cells with a second draw.
class HexaRingRow : public HexaEngineFixture, public ::testing::WithParamInterface<float> {};

TEST_P (HexaRingRow, RingMovesAreChosenByTheirWeights)
{
    const auto w = GetParam();
    setWeights<5> ("hexa_stepact", { w, w, w, w, w });

    constexpr int n = 50000;
    std::vector<int> counts (5, 0); // clockwise, anticlockwise, same, another ring cell, centre
    int from = -1;
    int moves = 0;

    while (moves < n)
    {
        fire();
        const auto to = cell();

        // Counts moves that leave a ring cell. The first step (from is -1) and steps out of the
        // centre (from is 0) follow other rules and would distort the shares.
        if (from > 0)
        {
            ++moves;

            // The ring closes through % 6: from cell 6 the clockwise neighbour is 6 % 6 + 1 = 1,
            // and the anticlockwise test is the same formula with from and to exchanged.
            if (to == 0)                   ++counts[4];
            else if (to == from % 6 + 1)   ++counts[0];
            else if (from == to % 6 + 1)   ++counts[1];
            else if (to == from)           ++counts[2];
            else                           ++counts[3];
        }

        from = to;
    }

    // A "?" draw can also land on either neighbour or on the same cell, where it cannot be told
    // from the direct move. Those three outcomes therefore gain a sixth of 0.2 each, about 0.2333
    // in all, and the three remaining ring cells share 0.1. With 0.2 for the centre the sum is 1.
    const auto plus = 0.2 + 0.2 / 6.0;
    expectShares (counts, { plus, plus, plus, 0.2 * 3.0 / 6.0, 0.2 }, n);
}

// Ring weights that are all 0 behave like equal ones, staying included, unlike the centre row,
// where all zeros rule out staying.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaRingRow, ::testing::Values (1.0f, 0.3f, 0.0f));

//==============================================================================
struct OctaveCase
{
    std::array<float, 5> weights;
    int octave;
};

class HexaCertainOctave : public HexaEngineFixture, public ::testing::WithParamInterface<OctaveCase> {};

TEST_P (HexaCertainOctave, AWeightOfOneChoosesItsOctave)
{
    setWeights ("hexa_stepoct", GetParam().weights);
    // The first step plays the centre, whose pitch is 0, so the octave alone moves the note away
    // from 48.
    EXPECT_EQ (fire().note, 48 + 12 * GetParam().octave);
}

INSTANTIATE_TEST_SUITE_P (Hexa, HexaCertainOctave, ::testing::Values (
    OctaveCase { { 1, 0, 0, 0, 0 }, -2 },
    OctaveCase { { 0, 1, 0, 0, 0 }, -1 },
    OctaveCase { { 0, 0, 1, 0, 0 }, 0 },
    OctaveCase { { 0, 0, 0, 1, 0 }, 1 },
    OctaveCase { { 0, 0, 0, 0, 1 }, 2 }));

class HexaOctaveShares : public HexaEngineFixture, public ::testing::WithParamInterface<float> {};

TEST_P (HexaOctaveShares, EqualOrZeroOctaveWeightsSpreadEvenly)
{
    const auto w = GetParam();
    setWeights<5> ("hexa_stepoct", { w, w, w, w, w });
    setWeights<7> ("hexa_centerstepact", { 1, 0, 0, 0, 0, 0, 0 }); // stay on the centre, pitch 0

    constexpr int n = 50000;
    std::vector<int> counts (5, 0);

    // Maps octaves -2..2 to positions 0..4: note 24 gives -24 / 12 + 2 = 0. Staying on pitch 0
    // keeps the difference a multiple of 12; otherwise integer division, which cuts towards zero,
    // would put notes below 48 in the wrong octave.
    for (int i = 0; i < n; ++i)
        ++counts[(size_t) ((fire().note - 48) / 12 + 2)];

    expectShares (counts, { 0.2, 0.2, 0.2, 0.2, 0.2 }, n);
}

INSTANTIATE_TEST_SUITE_P (Hexa, HexaOctaveShares, ::testing::Values (1.0f, 0.0f));

TEST_F (HexaEngineFixture, WeightedOctavesFollowTheirProportions)
{
    // Positions 1 and 3 stand for octaves -1 and +1; the zero weights beside them must receive no
    // notes at all.
    setWeights<5> ("hexa_stepoct", { 0, 0.25f, 0, 0.75f, 0 });
    setWeights<7> ("hexa_centerstepact", { 1, 0, 0, 0, 0, 0, 0 });

    constexpr int n = 40000;
    std::vector<int> counts (5, 0);

    for (int i = 0; i < n; ++i)
        ++counts[(size_t) ((fire().note - 48) / 12 + 2)];

    expectShares (counts, { 0.0, 0.25, 0.0, 0.75, 0.0 }, n);
}

//==============================================================================
struct NoteRangeCase
{
    float pitch;
    int octaveIndex;
    float pitchShift;
    int note;
};

class HexaNoteRange : public HexaEngineFixture, public ::testing::WithParamInterface<NoteRangeCase> {};

TEST_P (HexaNoteRange, PitchOctaveAndShiftAddUp)
{
    const auto& c = GetParam();
    setHexa ("hexa_pitch1", c.pitch);
    // Starts with all weights at 0, so the single 1 set below makes the octave certain.
    std::array<float, 5> octaves {};
    octaves[(size_t) c.octaveIndex] = 1.0f;
    setWeights ("hexa_stepoct", octaves);
    setControl (SeqCtrlGroup::pShift, c.pitchShift);

    EXPECT_EQ (fire().note, c.note);
}

// The first two rows are the extremes: 48 + 12 + 24 + 24 = 108 and 48 + 0 - 24 - 24 = 0. The last
// one drops the fraction of the shift: 48 + 4 + 12 + 2 = 66.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaNoteRange, ::testing::Values (
    NoteRangeCase { 12.0f, 4, 24.0f, 108 },
    NoteRangeCase { 0.0f, 0, -24.0f, 0 },
    NoteRangeCase { 7.9f, 2, -3.0f, 52 }, // an unmodulated pitch is truncated
    NoteRangeCase { 4.0f, 3, 2.5f, 66 }));

//==============================================================================
struct TriggerCase
{
    const char* name;
    float probability;
    double expectedShare;
    // 0 demands the exact share, which suits probabilities of 0 and 1, where chance plays no part.
    double tolerance;
};

class HexaTrigger : public HexaEngineFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P (HexaTrigger, TriggerProbabilitySilencesStepsButTheWalkGoesOn)
{
    setHexa ("hexa_trigprob", GetParam().probability);

    constexpr int n = 20000;
    int notes = 0;

    for (int i = 0; i < n; ++i)
    {
        const auto e = fire();
        // Step 0 is the centre, steps 1 to 6 are cells 1 to 6, and step 7 wraps to cell 1. The
        // check runs for silent steps too, since a failed trigger must not hold the walk back.
        EXPECT_EQ (cell(), i == 0 ? 0 : (i - 1) % 6 + 1); // the default clockwise walk

        if (e.note >= 0)
            ++notes;
        else
            expectRest (e);
    }

    EXPECT_NEAR ((double) notes / n, GetParam().expectedShare, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P (Hexa, HexaTrigger, ::testing::Values (
    TriggerCase { "Never", 0.0f, 0.0, 0.0 },
    TriggerCase { "Always", 1.0f, 1.0, 0.0 },
    TriggerCase { "Quarter", 0.25f, 0.25, 0.02 }),
    caseName);

TEST_F (HexaEngineFixture, ModulatedTriggerFollowsTheBlockMaximumNotTheStepsSample)
{
    setHexa ("hexa_trigprob", 0.0f);
    setHexa ("hexa_trigprob_modsrc2", 3.0f);
    setHexa ("hexa_trigprob_moddep2", 1.0f);
    // Source 3 reads channel 2. Were the trigger to use the sample at offset 0, the probability
    // would stay at 0 and all steps would rest.
    mods.getBuffer().setSample (2, blockLength - 1, 1.0f); // zero at the step's sample 0

    for (int i = 0; i < 200; ++i)
        EXPECT_GE (fire (0).note, 0);
}

TEST_F (HexaEngineFixture, ModulatedTriggerPullsBelowZeroYetStaysAboveZero)
{
    // 0.5 - 0.999999 would be negative; the floor of 1e-7 keeps it a probability.
    setHexa ("hexa_trigprob", 0.5f);
    setHexa ("hexa_trigprob_modsrc1", 1.0f);
    setHexa ("hexa_trigprob_moddep1", -1.0f);
    setChannel (0, 1.0f);

    int notes = 0;

    for (int i = 0; i < 2000; ++i)
        notes += fire().note >= 0 ? 1 : 0;

    // At 1e-7 a step, 2000 steps give 0.0002 notes on average, so a count of zero is expected, and
    // the fixed seed makes the result repeatable.
    EXPECT_EQ (notes, 0);
}

//==============================================================================
struct GateVelocityCase
{
    const char* name;
    float velocity, gate, accent, accentProb, slurProb;
    double spt;
    // When this is set, the length, velocity and tie that follow are not read, as expectRest
    // checks the whole event.
    bool rest;
    int length;
    float expectedVelocity;
    bool tie;
};

class HexaGateVelocity : public HexaEngineFixture, public ::testing::WithParamInterface<GateVelocityCase> {};

TEST_P (HexaGateVelocity, SlurSetsTheGateAndAccentTheVelocity)
{
    const auto& c = GetParam();
    setControl (SeqCtrlGroup::velo, c.velocity);
    setControl (SeqCtrlGroup::gate, c.gate);
    setControl (SeqCtrlGroup::acc, c.accent);
    setHexa ("hexa_accprob", c.accentProb);
    setHexa ("hexa_slurprob", c.slurProb);

    const auto e = fire (5, 0, 0, true, c.spt);

    if (c.rest)
    {
        expectRest (e);
        return;
    }

    EXPECT_EQ (e.sampleOffset, 5);
    EXPECT_EQ (e.lengthSamples, c.length);
    EXPECT_FLOAT_EQ (e.velocity, c.expectedVelocity);
    EXPECT_EQ (e.tie, c.tie);
}

// A full step is 120 x 10 = 1200 samples. Full gate gives 0.99 of it, 1188, and a slur 1.25 of it,
// 1500, whatever the gate says. The accented velocities fit v + a x (1 - v): 0.5 + 0.5 x 0.5 =
// 0.75. In the last row the step is 1.2 samples long, so a gate of 0.5 leaves 0.6, less than one
// sample, and the step rests.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaGateVelocity, ::testing::Values (
    GateVelocityCase { "Plain",             0.5f, 0.5f, 0.5f, 0, 0, samplesPerTick, false, 600, 0.5f, false },
    GateVelocityCase { "FullGateStopsShort", 0.5f, 1.0f, 0.5f, 0, 0, samplesPerTick, false, 1188, 0.5f, false },
    GateVelocityCase { "SlurIgnoresGate",   0.5f, 0.2f, 0.5f, 0, 1, samplesPerTick, false, 1500, 0.5f, true },
    GateVelocityCase { "Accent",            0.5f, 0.5f, 0.5f, 1, 0, samplesPerTick, false, 600, 0.75f, false },
    GateVelocityCase { "FullAccent",        0.2f, 0.5f, 1.0f, 1, 0, samplesPerTick, false, 600, 1.0f, false },
    GateVelocityCase { "AccentLiftsZero",   0.0f, 0.5f, 0.4f, 1, 0, samplesPerTick, false, 600, 0.4f, false },
    GateVelocityCase { "ZeroVelocityRests", 0.0f, 0.5f, 0.5f, 0, 0, samplesPerTick, true, 0, 0.0f, false },
    GateVelocityCase { "ZeroGateRests",     0.5f, 0.0f, 0.5f, 0, 0, samplesPerTick, true, 0, 0.0f, false },
    GateVelocityCase { "UnderOneSampleRests", 0.5f, 0.5f, 0.5f, 0, 0, 0.01, true, 0, 0.0f, false }),
    caseName);

// Base 0.3 with an amount of 0.2 accents (or slurs) half the time; a sum of 1 or more always.
struct ModulatedProbabilityCase
{
    const char* name;
    const char* id;
    float base;
    float amount;
    double share;
    double tolerance;
};

class HexaModulatedProbability : public HexaEngineFixture,
                                 public ::testing::WithParamInterface<ModulatedProbabilityCase> {};

TEST_P (HexaModulatedProbability, KeepsItsFraction)
{
    const auto& c = GetParam();
    const juce::String id (c.id);
    setHexa (id, c.base);
    setHexa (id + "_modsrc1", 5.0f); // macro 1
    setHexa (id + "_moddep1", 1.0f); // shaped twice, still 1
    setChannel (4, c.amount);

    constexpr int n = 20000;
    int hits = 0;

    for (int i = 0; i < n; ++i)
    {
        const auto e = fire();
        // An accent shows as a velocity above the plain 0.5 and a slur as a tie, so the id under
        // test decides which of the two is counted.
        hits += id == "hexa_accprob" ? (e.velocity > 0.5f ? 1 : 0) : (e.tie ? 1 : 0);
    }

    EXPECT_NEAR ((double) hits / n, c.share, c.tolerance);
}

// The "Half" rows would show 0 or 1 if the sum 0.3 + 0.2 were cut to a whole number. The "Always"
// rows add up to 1.3 and allow no miss.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaModulatedProbability, ::testing::Values (
    ModulatedProbabilityCase { "AccentHalf", "hexa_accprob", 0.3f, 0.2f, 0.5, 0.02 },
    ModulatedProbabilityCase { "AccentAlways", "hexa_accprob", 0.8f, 0.5f, 1.0, 0.0 },
    ModulatedProbabilityCase { "SlurHalf", "hexa_slurprob", 0.3f, 0.2f, 0.5, 0.02 },
    ModulatedProbabilityCase { "SlurAlways", "hexa_slurprob", 0.8f, 0.5f, 1.0, 0.0 }),
    caseName);

//==============================================================================
// The pitch of a cell follows its slots at the step's sample: pitch + 12 x amount, rounded half
// up and kept within 0..12; the amount uses the depth curve on the depth as stored, which the
// parameter record has already shaped once.
struct PitchModCase
{
    const char* name;
    int slot;
    float pitch;
    // The depth as given to setHexa, before any shaping; the expected value below therefore
    // applies the curve twice.
    float knobDepth;
    float sourceValue;
};

class HexaPitchModulation : public HexaEngineFixture, public ::testing::WithParamInterface<PitchModCase> {};

TEST_P (HexaPitchModulation, PitchFollowsTheSource)
{
    const auto& c = GetParam();
    const auto slot = juce::String (c.slot);
    setHexa ("hexa_pitch1", c.pitch);
    setHexa ("hexa_pitch1_modsrc" + slot, 2.0f);
    setHexa ("hexa_pitch1_moddep" + slot, c.knobDepth);
    setChannel (1, c.sourceValue);

    // The sum is held just below 1 in size, so a full amount moves the pitch by slightly less than
    // 12 before rounding.
    const auto amount = juce::jlimit (-0.999999f, 0.999999f,
                                      curves->depthCurve (curves->depthCurve (c.knobDepth)) * c.sourceValue);
    const auto expected = juce::jlimit (0.0, 12.0, std::floor (c.pitch + 12.0 * amount + 0.5));

    EXPECT_EQ (fire().note, 48 + (int) expected);
}

// "DownToZero" reaches 3 - 6 = -3 and is held at 0; "UpToTwelve" reaches 16 and is held at 12.
// "RoundsAFraction" has a source value of 0, yet 2.6 becomes 3: an assigned slot switches from
// truncation to rounding.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaPitchModulation, ::testing::Values (
    PitchModCase { "Up", 1, 3.0f, 1.0f, 0.5f },      // 3 + 6
    PitchModCase { "SecondSlot", 2, 3.0f, 1.0f, 0.25f },
    PitchModCase { "ShapedDepth", 1, 3.0f, 0.5f, 1.0f },
    PitchModCase { "DownToZero", 1, 3.0f, -1.0f, 0.5f },
    PitchModCase { "UpToTwelve", 1, 10.0f, 1.0f, 0.5f },
    PitchModCase { "RoundsAFraction", 1, 2.6f, 1.0f, 0.0f }),
    caseName);

TEST_F (HexaEngineFixture, PitchModulationReadsTheStepsSample)
{
    setHexa ("hexa_pitch1", 3.0f);
    setHexa ("hexa_pitch1_modsrc1", 1.0f);
    setHexa ("hexa_pitch1_moddep1", 1.0f);
    // Two different values on an otherwise silent channel tell the readings apart: 0.5 adds 6 to
    // the pitch and 0.25 adds 3.
    mods.getBuffer().setSample (0, 10, 0.5f);
    mods.getBuffer().setSample (0, blockLength - 1, 0.25f);
    // Keeps the walk on the centre, so that all four steps play the one cell whose pitch is
    // modulated.
    setWeights<7> ("hexa_centerstepact", { 1, 0, 0, 0, 0, 0, 0 });

    EXPECT_EQ (fire (0).note, 48 + 3);
    EXPECT_EQ (fire (10).note, 48 + 9);
    EXPECT_EQ (fire (-1).note, 48 + 9);              // no step sample: the block's largest value
    EXPECT_EQ (fire (blockLength + 5).note, 48 + 6); // beyond the block: its last sample, not past it
}

TEST_F (HexaEngineFixture, ModulatedOctaveWeightsMoveTheOctave)
{
    // Weight 3 (octave 0) pulled from 100 to 0, weight 5 (octave +2) pushed from 0 to 99.
    setHexa ("hexa_stepoct3_modsrc1", 1.0f);
    setHexa ("hexa_stepoct3_moddep1", -1.0f);
    setHexa ("hexa_stepoct5_modsrc1", 1.0f);
    setHexa ("hexa_stepoct5_moddep1", 1.0f);
    setChannel (0, 1.0f);

    // The cells visited add 0 to 6 to the note, and dividing by 12 removes that: 72 to 78 all give
    // 6.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (fire().note / 12, (48 + 24) / 12);
}

TEST_F (HexaEngineFixture, ModulatedCentreWeightsMoveTheWalk)
{
    // From the centre: move 2 (ring cell 1) pulled to 0, move 5 (ring cell 4) pushed up.
    setHexa ("hexa_centerstepact2_modsrc1", 12.0f);
    setHexa ("hexa_centerstepact2_moddep1", -1.0f);
    setHexa ("hexa_centerstepact5_modsrc1", 12.0f);
    setHexa ("hexa_centerstepact5_moddep1", 1.0f);
    // Ring cells go straight back to the centre, so the modulated centre row makes the choice on
    // every second step.
    setWeights<5> ("hexa_stepact", { 0, 0, 0, 0, 1 });
    setChannel (11, 1.0f);

    EXPECT_EQ (walk (5), (std::vector<int> { 0, 4, 0, 4, 0 }));
}

TEST_F (HexaEngineFixture, ModulatedControlsMoveVelocityAndPitchShift)
{
    auto& velo = ctrl[SeqCtrlGroup::velo];
    // Slots count from 0 here, while the parameter ids count theirs from 1; the source number 1
    // still means channel 0.
    velo.setSource (0, 1);
    velo.setDepth (0, -1.0f, -1.0f);
    setChannel (0, 1.0f);
    expectRest (fire()); // 0.5 - 0.999999 clamps to 0: no note

    velo.setDepth (0, 1.0f, 1.0f);
    auto& shift = ctrl[SeqCtrlGroup::pShift];
    shift.setSource (1, 1);
    shift.setDepth (1, 1.0f, 1.0f);
    // The rest above still took the walk's first step, so this one plays cell 1 and not the
    // centre.
    const auto e = fire();
    EXPECT_FLOAT_EQ (e.velocity, 1.0f);
    EXPECT_EQ (e.note, 48 + 1 + 24); // cell 1, shift floor (0 + 48.5 x 0.999999) clamped to 24
}

//==============================================================================
namespace
{
    /** The position that a weighted walk on draw r lands on. */
    int walkWeights (const std::vector<int>& weights, int r)
    {
        // Takes each weight off r until r falls inside one. With five weights of 20, r = 45 drops
        // to 25, then to 5, and lands on position 2. The 0 after the loop would need r to reach
        // the sum of the weights, which the draws below exclude.
        for (size_t i = 0; i < weights.size(); ++i)
        {
            if (r < weights[i])
                return (int) i;

            r -= weights[i];
        }

        return 0;
    }
}

// A reference walk drawing from its own generator with the same seed, in the documented order:
// move (and the second draw of "?"), trigger, accent, slur, octave; a probability of 1 draws
// nothing. Any change of order or of the number of draws makes the two walks part.
class HexaDrawOrder : public HexaEngineFixture, public ::testing::WithParamInterface<float> {};

TEST_P (HexaDrawOrder, DrawsFollowTheDocumentedOrder)
{
    const auto p = GetParam();
    setWeights<5> ("hexa_stepact", { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f });
    setWeights<7> ("hexa_centerstepact", { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
    setWeights<5> ("hexa_stepoct", { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f });
    setHexa ("hexa_trigprob", p);
    setHexa ("hexa_accprob", p);
    setHexa ("hexa_slurprob", p);

    juce::Random reference (seed);
    // The order of the two tests matters: at a probability of 1 the first one decides and
    // nextFloat is not called, so no draw is used up. The generator is captured by reference so
    // that its state carries on from draw to draw.
    auto chance = [&reference, p] { return p >= 1.0f || p >= reference.nextFloat(); };
    // The weights in hundredths, 0.2 as 20 and 0.5 as 50. Their sums, 100 and 350, are the limits
    // passed to nextInt below.
    const std::vector<int> ringWeights (5, 20), centreWeights (7, 50), octaveWeights (5, 20);
    int refCell = -1;

    for (int i = 0; i < 2000; ++i)
    {
        // The first step goes to the centre without a draw.
        if (refCell < 0)
            refCell = 0;
        else if (refCell == 0)
            refCell = walkWeights (centreWeights, reference.nextInt (350));
        else
            switch (walkWeights (ringWeights, reference.nextInt (100)))
            {
                case 0:  refCell = refCell % 6 + 1; break;
                // One step back round the ring without a negative remainder: cell 1 gives 5 % 6 +
                // 1 = 6, and cell 4 gives 8 % 6 + 1 = 3.
                case 1:  refCell = (refCell + 4) % 6 + 1; break;
                case 2:  break;
                case 3:  refCell = reference.nextInt (6) + 1; break;
                default: refCell = 0; break;
            }

        const auto e = fire();
        // ASSERT, because once the two generators are out of step all later comparisons would fail
        // as well and hide the first one.
        ASSERT_EQ (cell(), refCell) << "step " << i;

        if (! chance())
        {
            ASSERT_EQ (e.note, -1) << "step " << i;
            // A silent step ends its draws here: drawing accent, slur or octave for it would shift
            // all the steps after it.
            continue;
        }

        // Separate statements fix the order of the draws, accent before slur before octave.
        const auto accent = chance();
        const auto slur = chance();
        const auto octave = walkWeights (octaveWeights, reference.nextInt (100)) - 2;

        ASSERT_EQ (e.note, 48 + refCell + 12 * octave) << "step " << i;
        ASSERT_EQ (e.tie, slur) << "step " << i;
        ASSERT_FLOAT_EQ (e.velocity, accent ? 0.75f : 0.5f) << "step " << i;
    }
}

// 0.5 makes trigger, accent and slur draw; 1.0 checks that they leave the generator alone.
INSTANTIATE_TEST_SUITE_P (Hexa, HexaDrawOrder, ::testing::Values (0.5f, 1.0f));
