// The main engine driven through the headless host: the step grid, the output channel, block-size
// independence, host jumps, loops, tempo changes, stop and restart, host start sync and the
// start-position catch-up.

#include "engine/EngineHarnessSupport.h"
#include "support/CaseName.h"

using namespace EngineHarness;

namespace
{
    void expectOnGrid (EngineHost& h, const SoundedNote& n, double bpm)
    {
        const auto late = h.samplesAfterSixteenth (n.on);
        EXPECT_GE (late, earliestOnset) << "note-on at " << n.on;
        EXPECT_LE (late, latestOnset (bpm)) << "note-on at " << n.on;
    }
}

//==============================================================================
namespace
{
    struct MainEngineDefaultSettings : public ::testing::TestWithParam<int> {};
}

TEST_P (MainEngineDefaultSettings, PlaySixteenthsOnTheGridOnTheChosenChannel)
{
    const auto midiChannelParameter = GetParam();
    EngineHost h;
    h.setPitches (distinctPitches);
    h.set ("seq_midich", (float) midiChannelParameter);

    // Two bars, short of the third bar's first step (one sample before its line, see latestOnset).
    h.play (2 * 16 * samplesPerSixteenthAt120 - 100, hostBlock);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_EQ (ledger.mostSoundingOnOneChannel, 1);
    ASSERT_EQ (ledger.notes.size(), 32u);

    for (int k = 0; k < 32; ++k)
    {
        const auto& n = ledger.notes[(size_t) k];
        SCOPED_TRACE (k);
        EXPECT_EQ (n.channel, midiChannelParameter + 1);
        EXPECT_EQ (n.key, 48 + distinctPitches[(size_t) defaultWalkCell (k)]);
        EXPECT_EQ (n.velocity, 64); // velocity 0.5
        EXPECT_NEAR ((double) n.on, (double) k * samplesPerSixteenthAt120, latestOnset (120.0));
        expectOnGrid (h, n, 120.0);

        // Gate 0.5 of 120 ticks at 49.99 samples per tick: 2999 samples, ended 5 samples early
        // and written on the last sample of its count.
        EXPECT_EQ (n.off - n.on, 2993);
    }
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineDefaultSettings, ::testing::Values (0, 9, 15));

//==============================================================================
// The same transport in blocks of any size gives the same notes at the same samples, however many
// steps a block holds. Rules that are tied to block boundaries by design stay out of these runs:
// modulation amounts taken over the whole block, the swing of the snapshot chosen at the block's
// start, the host loop look-ahead (0.05 quarter notes from the end of the block), the host start
// test (the block's first sample), the trigger key (the block's last trigger event), snapshot keys
// (the whole block), and a note cut at the block's first sample when the next note starts within
// its first nine samples (no untied note outlasts its step here).
// The tempo is 121 BPM so that no step boundary falls exactly on a sample: at 120 BPM and 48 kHz a
// cycle lasts exactly 96000 samples, and there the host's summed song position decides by its
// last bit which of two neighbouring samples starts the step.
// The first block is always 32 samples, so that the walk can be seeded after the transport start.
namespace
{
    struct BlockSizeCase
    {
        int prepared;
        int blockSize;
    };

    struct MainEngineBlockSize : public ::testing::TestWithParam<BlockSizeCase> {};

    constexpr double walkTempo = 121.0;

    /** A seeded random walk with slurs, accents, silent steps and octave jumps. */
    std::vector<CapturedEvent> playSeededWalk (int prepared, int blockSize, juce::int64 length,
                                               int division = StepClock::defaultDivision, int clockType = 0)
    {
        EngineHost h (prepared);
        h.transport().bpm = walkTempo;
        h.setPitches (distinctPitches);
        h.set ("seq_clock", (float) division);
        h.set ("seq_clktype", (float) clockType);

        for (int n = 1; n <= 5; ++n)
            h.set ("hexa_stepact" + juce::String (n), 0.2f);

        for (int n = 1; n <= 7; ++n)
            h.set ("hexa_centerstepact" + juce::String (n), 0.1f * (float) n);

        const float octaves[] { 0.1f, 0.2f, 0.4f, 0.2f, 0.1f };

        for (int n = 1; n <= 5; ++n)
            h.set ("hexa_stepoct" + juce::String (n), octaves[n - 1]);

        h.set ("hexa_slurprob", 0.3f);
        h.set ("hexa_accprob", 0.5f);
        h.set ("seq_gate", 0.7f);

        // The transport start reseeds the walk at random; its first step stays silent, then the
        // walk is seeded, so that every run draws the same numbers from step 1 on.
        h.set ("hexa_trigprob", 0.0f);
        h.block (32);
        h.engine().getHexaEngine().setRandomSeed (20240611);
        h.set ("hexa_trigprob", 0.8f);

        h.play (length - 32, blockSize);
        return h.noteEvents();
    }

    void expectSameEvents (const std::vector<CapturedEvent>& events, const std::vector<CapturedEvent>& reference)
    {
        ASSERT_EQ (events.size(), reference.size());

        for (size_t i = 0; i < events.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (events[i].sample, reference[i].sample);
            EXPECT_EQ (events[i].message.getDescription(), reference[i].message.getDescription());
        }
    }

    /** Samples of one bar at the walk's tempo. */
    constexpr juce::int64 barSamples = (juce::int64) (4.0 * 60.0 / walkTempo * sampleRate);
}

TEST_P (MainEngineBlockSize, DoesNotChangeTheOutput)
{
    static const auto reference = playSeededWalk (4096, 512, 4 * barSamples);
    const auto events = playSeededWalk (GetParam().prepared, GetParam().blockSize, 4 * barSamples);

    const auto ledger = readNotes (reference);
    ASSERT_GT (ledger.notes.size(), 30u);
    ASSERT_GT (ledger.mostSoundingOnOneChannel, 1) << "the run should hold slurs";
    expectSameEvents (events, reference);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineBlockSize,
                          ::testing::Values (BlockSizeCase { 4096, 32 }, BlockSizeCase { 4096, 1000 },
                                             BlockSizeCase { 4096, 4096 },
                                             // longer than prepared: the processor plays it in slices
                                             BlockSizeCase { 512, 4096 }, BlockSizeCase { 512, 1500 }),
                          [] (const auto& testCase) { return "prepared" + std::to_string (testCase.param.prepared) + "_block" + std::to_string (testCase.param.blockSize); });

// Every clock setting, the fastest (a triplet step of 992 samples, four of them in a 4096-sample
// block) included: the seeded walk gives the same notes in blocks of 32, 1000 and 4096 samples as
// in blocks of 512. Each run lasts a bar, or four steps where a step is longer than a quarter of a bar.
namespace
{
    const char* const clockTypeNames[] { "straight", "triplet", "dotted" };

    /** "seq_clock", "seq_clktype" and the block size. */
    struct MainEngineEveryClockSetting : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

    juce::int64 runLength (int division, int clockType)
    {
        const auto rate = clockType == 1 ? 1.5 : clockType == 2 ? 0.666667 : 1.0;
        const auto stepSamples = (double) barSamples / 16.0 * std::pow (2.0, 7 - division) / rate;
        return juce::jmax (barSamples, (juce::int64) (4.0 * stepSamples) + 100);
    }
}

TEST_P (MainEngineEveryClockSetting, GivesTheSameNotesAtEveryBlockSize)
{
    const auto [division, clockType, blockSize] = GetParam();
    const auto length = runLength (division, clockType);
    const auto reference = playSeededWalk (4096, 512, length, division, clockType);
    const auto events = playSeededWalk (4096, blockSize, length, division, clockType);

    ASSERT_GE (readNotes (reference).notes.size(), 2u);
    expectSameEvents (events, reference);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineEveryClockSetting,
                          ::testing::Combine (::testing::Range (0, 10), ::testing::Values (0, 1, 2), ::testing::Values (32, 1000, 4096)),
                          [] (const auto& testCase)
                          {
                              const auto& c = testCase.param;
                              return "clock" + std::to_string (std::get<0> (c)) + "_" + clockTypeNames[std::get<1> (c)]
                                     + "_block" + std::to_string (std::get<2> (c));
                          });

// A slurred note is held across silent steps until the next sounding note, and then overlaps
// that note by a quarter of its length: legato, however many blocks the host cuts the steps
// into and however long the steps are.
namespace
{
    constexpr double samplesPerTickAt120 = 49.99; // 48000 / 960, truncated to hundredths

    /** One step's length in ticks for "seq_clock" and "seq_clktype": a sixteenth (120 ticks)
        at division 7, doubled per division below; 0.67 of it for triplets, 1.5 for dotted. */
    double stepTicks (int division, int clockType = 0)
    {
        const auto straight = 120.0 * (double) (1 << (7 - division));
        return clockType == 1 ? std::floor (straight * 0.67) : clockType == 2 ? std::floor (straight * 1.5) : straight;
    }

    /** A note's gate in samples at 120 BPM, as the sequencer truncates it. */
    int gateSamples (double ticks, double gate) { return (int) (samplesPerTickAt120 * ticks * gate); }

    /** Note-off minus note-on of an unslurred note: it ends 5 samples early, written on the
        last sample of its count. */
    int heardLength (double ticks, double gate = 0.5) { return gateSamples (ticks, gate) - 6; }

    struct SlurCase
    {
        int blockSize;
        int division;     // "seq_clock"
        bool nextSlurred; // the note after the silent steps is slurred too
    };

    struct MainEngineSlur : public ::testing::TestWithParam<SlurCase> {};
}

TEST_P (MainEngineSlur, IsHeldUntilTheNextSoundingNoteAndOverlapsAQuarterOfIt)
{
    const auto& c = GetParam();
    const auto stepSamples = (juce::int64) samplesPerSixteenthAt120 << (7 - c.division);
    EngineHost h (4096);
    h.setPitches (distinctPitches);
    h.set ("seq_clock", (float) c.division);
    h.set ("hexa_slurprob", 1.0f);

    h.play (c.blockSize, c.blockSize);                          // step 0 sounds, slurred
    h.set ("hexa_trigprob", 0.0f);                              // steps 1 and 2 fire silently
    h.play (stepSamples * 11 / 4 - c.blockSize, c.blockSize);
    h.set ("hexa_trigprob", 1.0f);                              // step 3 sounds again, on another key
    h.set ("hexa_slurprob", c.nextSlurred ? 1.0f : 0.0f);
    h.play (stepSamples * 3 / 4, c.blockSize);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 2u);
    const auto& held = ledger.notes[0];
    const auto& next = ledger.notes[1];
    EXPECT_EQ (held.on, 0);
    EXPECT_NEAR ((double) next.on, 3.0 * (double) stepSamples, latestOnset (120.0));
    EXPECT_NE (next.key, held.key);

    // Slurred notes are 1.25 steps long; unslurred ones take the gate (0.5).
    const auto nextLength = gateSamples (stepTicks (c.division), c.nextSlurred ? 1.25 : 0.5);
    EXPECT_EQ (held.off, next.on + (int) (nextLength * 0.25) - 1);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineSlur,
                          ::testing::Values (SlurCase { 32, 7, false }, SlurCase { 512, 7, false }, SlurCase { 4096, 7, false },
                                             // steps of a quarter note: silent steps must not open a gap
                                             SlurCase { 512, 5, false }, SlurCase { 4096, 5, true }),
                          [] (const auto& testCase)
                          {
                              const auto& c = testCase.param;
                              return "block" + std::to_string (c.blockSize) + "_clock" + std::to_string (c.division)
                                     + (c.nextSlurred ? "_nextSlurred" : "");
                          });

//==============================================================================
// The clock's division, its triplet and dotted types and the shuffle reach the notes: where each
// step starts and how long its note lasts. Step k begins where the (swung) phase reaches
// k / 15.998 of the 16-step cycle.
namespace
{
    struct ClockCase
    {
        const char* name;
        int division;
        int clockType;
        float shuffle;       // 0.5: straight
        double swingPoint;   // the swing curve's J for that shuffle (0.23 + 0.54 curve, then 1.5 v + 0.3)
    };

    struct MainEngineClock : public ::testing::TestWithParam<ClockCase> {};

    /** The raw cycle position (0..1) where step k begins. With swing each pair of steps is
        warped through (0, 0), (J, 1), (2, 2), in steps, so the pair's second step starts late
        (J > 1) or early (J < 1). */
    double stepStart (int k, double swingPoint)
    {
        const auto warped = k * 16.0 / 15.998; // in steps
        const auto pair = 2.0 * std::floor (warped / 2.0);
        const auto inPair = warped - pair;
        const auto raw = inPair <= 1.0 ? inPair * swingPoint : swingPoint + (inPair - 1.0) * (2.0 - swingPoint);
        return (pair + raw) / 16.0;
    }
}

TEST_P (MainEngineClock, PlacesAndSizesTheNotes)
{
    const auto& c = GetParam();
    EngineHost h;
    h.setPitches (distinctPitches);
    h.set ("seq_clock", (float) c.division);
    h.set ("seq_clktype", (float) c.clockType);
    h.set ("seq_shuffle", c.shuffle);

    const auto rate = c.clockType == 1 ? 1.5 : c.clockType == 2 ? 0.666667 : 1.0;
    const auto cycleSamples = 16.0 * samplesPerSixteenthAt120 * (double) (1 << (7 - c.division)) / rate;
    // Each phase value runs one sample ahead of its position. The swing table holds 512 points
    // per cycle, interpolated, so a swung onset may lie up to one point's width from the ideal.
    const auto tolerance = c.shuffle == 0.5f ? 2.0 : cycleSamples / 511.0;
    h.play ((juce::int64) (stepStart (4, c.swingPoint) * cycleSamples - tolerance) - 2, hostBlock);
    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 4u);

    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE (k);
        const auto& n = ledger.notes[(size_t) k];
        EXPECT_NEAR ((double) n.on, stepStart (k, c.swingPoint) * cycleSamples, tolerance);
        EXPECT_EQ (n.off - n.on, heardLength (stepTicks (c.division, c.clockType)));
    }
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineClock,
                          ::testing::Values (ClockCase { "triplet", 7, 1, 0.5f, 1.0 },
                                             ClockCase { "dotted", 7, 2, 0.5f, 1.0 },
                                             ClockCase { "eighths", 6, 0, 0.5f, 1.0 },
                                             ClockCase { "fullShuffle", 7, 0, 1.0f, 1.5 * 0.77 + 0.3 },
                                             ClockCase { "noShuffle", 7, 0, 0.0f, 1.5 * 0.23 + 0.3 }),
                          caseName);

// A block that crosses several step boundaries plays every step, each at its own first sample.
TEST (MainEngineHarness, ABlockCrossingSeveralStepsPlaysEachAtItsOwnSample)
{
    EngineHost h (4096);
    h.setPitches (distinctPitches);
    h.set ("seq_clock", 9.0f); // steps of 30 ticks: 1500 samples

    h.play (2 * 4096, 4096); // steps 0, 1, 2 in the first block, 3, 4, 5 in the second

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 6u);
    const auto cycleSamples = 16.0 * 1500.0;

    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        const auto& n = ledger.notes[(size_t) k];
        EXPECT_EQ (n.key, 48 + distinctPitches[(size_t) defaultWalkCell (k)]);
        EXPECT_NEAR ((double) n.on, stepStart (k, 1.0) * cycleSamples, 2.0);

        if (k < 5)
        {
            EXPECT_EQ (n.off - n.on, heardLength (30.0));
        }
    }
}

// Host buffers of 4096 samples at the fastest clock (a triplet step of 1000 samples at 120 BPM):
// four seconds hold 192 steps, and every one of them sounds on its sample.
TEST (MainEngineHarness, LargeHostBlocksAtTheFastestClockPlayEveryStep)
{
    EngineHost h (4096);
    h.set ("seq_clock", 9.0f);
    h.set ("seq_clktype", 1.0f);

    h.play (4 * 48000, 4096);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), 192u);

    for (int k = 0; k < 192; ++k)
        EXPECT_NEAR ((double) ledger.notes[(size_t) k].on, (double) (k / 16) * 16000.0 + stepStart (k % 16, 1.0) * 16000.0, 2.0) << k;
}

// A block of almost a whole cycle (16000 samples at the fastest clock) begins and ends in the
// same step nearly every time, and still holds fifteen step starts between.
TEST (MainEngineHarness, ABlockOfAlmostACycleStillPlaysEveryStep)
{
    constexpr int blockSize = 15990;
    EngineHost h (blockSize);
    h.set ("seq_clock", 9.0f);
    h.set ("seq_clktype", 1.0f);

    h.play (4 * blockSize, blockSize);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), 64u);

    for (int k = 0; k < 64; ++k)
        EXPECT_NEAR ((double) ledger.notes[(size_t) k].on, (double) (k / 16) * 16000.0 + stepStart (k % 16, 1.0) * 16000.0, 2.0) << k;
}

//==============================================================================
// Whatever the host does with its transport, every note ends and none is struck while it sounds.
namespace
{
    struct TransportScript
    {
        const char* name;
        int blockSize;
        bool slurs;
        std::function<void (EngineHost&, int)> play;
    };

    struct MainEngineTransportScripts : public ::testing::TestWithParam<TransportScript> {};
}

TEST_P (MainEngineTransportScripts, EndEveryNote)
{
    const auto& script = GetParam();
    EngineHost h (4096);
    h.setPitches (distinctPitches);

    if (script.slurs)
        h.set ("hexa_slurprob", 0.5f);

    script.play (h, script.blockSize);
    const auto notesBeforeStop = h.notes().notes.size();
    stopAndRelease (h);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_GT (notesBeforeStop, 8u);

    if (! script.slurs)
    {
        EXPECT_EQ (ledger.mostSoundingOnOneChannel, 1);
    }
}

namespace
{
    void jumpAfter (EngineHost& h, int blockSize, double at, double to, double until)
    {
        h.playTo (at, blockSize);
        h.transport().ppqPosition = to;
        h.playTo (until, blockSize);
    }

    void loop (EngineHost& h, int blockSize, double start, double end, int passes)
    {
        h.transport().looping = true;
        h.transport().loopStartPpq = start;
        h.transport().loopEndPpq = end;
        h.transport().ppqPosition = start;
        h.play (h.host.samplesFor ((end - start) * passes), blockSize);
    }

    void restartAfter (EngineHost& h, int blockSize, int stoppedBlocks)
    {
        h.playTo (1.1, blockSize); // a note sounds
        h.transport().playing = false;
        h.play (stoppedBlocks * hostBlock, hostBlock);
        h.transport().playing = true;
        h.playTo (3.0, blockSize);
    }

    const TransportScript transportScripts[] {
        { "jumpForwardIntoAStep", hostBlock, false, [] (auto& h, int b) { jumpAfter (h, b, 1.1, 6.1, 8.0); } },
        { "jumpBack", hostBlock, false, [] (auto& h, int b) { jumpAfter (h, b, 3.05, 0.6, 2.0); } },
        { "jumpToTheSameStepOfAnotherBar", hostBlock, false, [] (auto& h, int b) { jumpAfter (h, b, 1.1, 9.1, 10.0); } },
        { "jumpWithSlurs", 1000, true, [] (auto& h, int b) { jumpAfter (h, b, 2.1, 0.3, 4.0); } },
        { "oneBarLoop", hostBlock, false, [] (auto& h, int b) { loop (h, b, 0.0, 4.0, 3); } },
        { "halfBarLoop", 32, false, [] (auto& h, int b) { loop (h, b, 0.0, 2.0, 3); } },
        { "oddLoopLongBlocks", 4096, false, [] (auto& h, int b) { loop (h, b, 1.0, 6.5, 3); } },
        { "loopWithSlurs", hostBlock, true, [] (auto& h, int b) { loop (h, b, 0.0, 4.0, 3); } },
        { "tempoChanges", hostBlock, false, [] (auto& h, int b)
          {
              h.playTo (1.1, b);
              h.transport().bpm = 60.0;
              h.playTo (2.1, b);
              h.transport().bpm = 190.0;
              h.playTo (4.0, b);
          } },
        { "restartAfterOneStoppedBlock", hostBlock, false, [] (auto& h, int b) { restartAfter (h, b, 1); } },
        { "restartAfterTwoStoppedBlocks", hostBlock, true, [] (auto& h, int b) { restartAfter (h, b, 2); } },
        { "restartAfterFiveStoppedBlocks", hostBlock, false, [] (auto& h, int b) { restartAfter (h, b, 5); } },
    };
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineTransportScripts, ::testing::ValuesIn (transportScripts),
                          caseName);

//==============================================================================
TEST (MainEngineHarness, TheThirdStoppedBlockEndsTheSoundingNotes)
{
    EngineHost h;
    h.set ("seq_midich", 2.0f);
    h.playTo (0.05, hostBlock); // step 0 sounds for 2993 samples, about 0.125 quarters
    ASSERT_EQ (h.notes().notes.size(), 1u);
    ASSERT_EQ (h.notes().notes[0].off, -1);

    h.transport().playing = false;
    const auto first = MidiCapture::notesOnly (h.block (hostBlock));
    const auto second = MidiCapture::notesOnly (h.block (hostBlock));
    const auto third = MidiCapture::notesOnly (h.block (hostBlock));
    const auto thirdStart = h.host.getTimelinePosition() - hostBlock;
    const auto fourth = MidiCapture::notesOnly (h.block (hostBlock));

    EXPECT_TRUE (first.empty());
    EXPECT_TRUE (second.empty());
    EXPECT_TRUE (fourth.empty());
    ASSERT_EQ (third.size(), 128u);

    for (int key = 0; key < 128; ++key)
    {
        const auto& e = third[(size_t) key];
        EXPECT_TRUE (e.message.isNoteOff());
        EXPECT_EQ (e.message.getChannel(), 3);
        EXPECT_EQ (e.message.getNoteNumber(), key);
        EXPECT_EQ (e.sample, thirdStart);
    }
}

//==============================================================================
// A host that clears its play head, or whose play head gives no position, has stopped: the
// sounding note ends with the stop countdown and no further note starts.
namespace
{
    struct MainEngineLostTransport : public ::testing::TestWithParam<bool> {};
}

TEST_P (MainEngineLostTransport, CountsAsStopped)
{
    const auto playHeadCleared = GetParam();
    EngineHost h;
    h.playTo (0.05, hostBlock);
    ASSERT_EQ (h.notes().notes.size(), 1u);
    ASSERT_EQ (h.notes().notes[0].off, -1);

    if (playHeadCleared)
        h.transport().hasPlayHead = false;
    else
        h.transport().hasPosition = false;

    h.play (8 * hostBlock, hostBlock);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), 1u);
    EXPECT_NE (ledger.notes[0].off, -1);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineLostTransport, ::testing::Bool(),
                          [] (const auto& testCase) { return testCase.param ? "PlayHeadCleared" : "NoPosition"; });

//==============================================================================
// A loop plays every step of its span once per pass, on the grid, and the walk goes on across the
// wrap without an extra step.
namespace
{
    struct LoopCase
    {
        const char* name;
        double start, end;
        int blockSize;
    };

    struct MainEngineLoops : public ::testing::TestWithParam<LoopCase> {};
}

TEST_P (MainEngineLoops, PlayEachStepOncePerPass)
{
    const auto c = GetParam();
    constexpr int passes = 3;
    EngineHost h (4096);
    h.setPitches (distinctPitches);
    h.transport().looping = true;
    h.transport().loopStartPpq = c.start;
    h.transport().loopEndPpq = c.end;
    h.transport().ppqPosition = c.start;

    // Short of the last wrap, which would begin a fourth pass.
    h.play (h.host.samplesFor ((c.end - c.start) * passes) - 100, c.blockSize);

    const auto ledger = h.notes();
    const auto stepsPerPass = (size_t) std::lround ((c.end - c.start) * 4.0);
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), passes * stepsPerPass);

    for (size_t k = 0; k < ledger.notes.size(); ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (ledger.notes[k].key, 48 + distinctPitches[(size_t) defaultWalkCell ((int) k)]);
        expectOnGrid (h, ledger.notes[k], 120.0);
        // The wrapped position; a note at the wrap may lie a fraction of a sample before the loop end.
        const auto intoPass = std::fmod (h.positionAt (ledger.notes[k].on) - c.start + 0.001, c.end - c.start) - 0.001;
        EXPECT_NEAR (intoPass, (double) (k % stepsPerPass) * 0.25, 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineLoops,
                          ::testing::Values (LoopCase { "oneBar", 0.0, 4.0, hostBlock },
                                             LoopCase { "oneBarShortBlocks", 0.0, 4.0, 32 },
                                             LoopCase { "halfBar", 0.0, 2.0, hostBlock },
                                             LoopCase { "barAndAHalfFromBeat2", 1.0, 7.0, hostBlock },
                                             LoopCase { "tenStepsFromMidBar", 2.5, 5.0, 256 }),
                          caseName);

TEST (MainEngineHarness, BlocksLongerThanPreparedWrapTheLoopInEverySlice)
{
    // The processor cuts a 4096-sample block into 512-sample slices; a slice past the loop end
    // must start from the loop start again, as the host's next block would.
    constexpr int passes = 3;
    EngineHost h (512);
    h.setPitches (distinctPitches);
    h.transport().looping = true;
    h.transport().loopStartPpq = 0.0;
    h.transport().loopEndPpq = 2.0;

    h.play (h.host.samplesFor (2.0 * passes) - 100, 4096);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    EXPECT_EQ (ledger.notes.size(), (size_t) passes * 8);
}

TEST (MainEngineHarness, AJumpBackInsideALoopNearItsEndKeepsPlaying)
{
    EngineHost h;
    h.setPitches (distinctPitches);
    h.transport().looping = true;
    h.transport().loopStartPpq = 0.0;
    h.transport().loopEndPpq = 8.0;
    h.playTo (7.97, hostBlock); // within the loop look-ahead of the end

    const auto before = h.notes().notes.size();
    const auto jumpSample = h.host.getTimelinePosition();
    h.transport().ppqPosition = 1.0;
    h.playTo (2.9, hostBlock);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), before + 8) << "the sixteenths 1.0 .. 2.75 after the jump";

    for (auto k = before; k < ledger.notes.size(); ++k)
    {
        EXPECT_GE (ledger.notes[k].on, jumpSample);
        expectOnGrid (h, ledger.notes[k], 120.0);
    }
}

TEST (MainEngineHarness, TempoChangesKeepEveryStepOnTheGrid)
{
    EngineHost h;
    const double tempos[] { 120.0, 90.0, 150.0 };

    for (int bar = 0; bar < 3; ++bar)
    {
        h.transport().bpm = tempos[bar];
        h.playTo (4.0 * (bar + 1) - 0.1, hostBlock);
    }

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), 48u);

    for (size_t k = 0; k < ledger.notes.size(); ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_NEAR (h.positionAt (ledger.notes[k].on), 0.25 * (double) k, 0.002);
        expectOnGrid (h, ledger.notes[k], tempos[k / 16]);
    }
}

//==============================================================================
// Host start sync (the processor turns it on for Logic and Cubase): after the first start on a bar
// line, a start waits for a block that begins within 0.09 quarters after a beat line.
namespace
{
    struct StartSyncCase
    {
        const char* name;
        bool startedBefore; // a start since the plug-in was loaded
        double startPpq;
        double firstLinePpq; // the line the first note follows
    };

    struct MainEngineHostStartSync : public ::testing::TestWithParam<StartSyncCase> {};
}

TEST_P (MainEngineHostStartSync, WaitsForABeatOrBarLine)
{
    const auto c = GetParam();
    EngineHost h;
    h.engine().setHostStartSync (true);

    if (c.startedBefore)
    {
        h.playTo (1.0, hostBlock);
        stopAndRelease (h);
        h.host.clearCaptured();
    }

    h.transport().ppqPosition = c.startPpq;
    h.transport().playing = true;
    const auto startSample = h.host.getTimelinePosition();
    h.playTo (c.firstLinePpq + 0.9, hostBlock);

    const auto ledger = h.notes();
    ASSERT_FALSE (ledger.notes.empty());
    const auto first = h.positionAt (ledger.notes[0].on);
    EXPECT_GE (first, c.firstLinePpq - 1.0 / 24000.0);
    EXPECT_LT (first, c.firstLinePpq + 0.09);

    // Once started it plays every step: the first note and the three sixteenths after it.
    EXPECT_EQ (ledger.notes.size(), 4u);
    EXPECT_GE (ledger.notes[0].on, startSample);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineHostStartSync,
                          ::testing::Values (StartSyncCase { "afterLoadOffTheBeat", false, 2.5, 4.0 },
                                             StartSyncCase { "afterLoadOnABeatOfTheBar", false, 3.0, 4.0 },
                                             StartSyncCase { "afterLoadJustAfterABarLine", false, 8.05, 8.05 },
                                             StartSyncCase { "laterOffTheBeat", true, 2.5, 3.0 },
                                             StartSyncCase { "laterJustAfterABeat", true, 5.02, 5.02 },
                                             StartSyncCase { "laterJustPastTheWindow", true, 5.1, 6.0 }),
                          caseName);

//==============================================================================
// "seq_clkstrthostsync": a start inside the cycle walks the sequence silently up to the step it
// starts on, so that the step sounds as it would after a start from the top.
namespace
{
    struct CatchUpCase
    {
        bool catchUp;
        double startPpq;
        int firstStep;  // the step of the cycle the first note plays
        int firstCell;  // the cell it sounds
    };

    struct MainEngineStartPositionCatchUp : public ::testing::TestWithParam<CatchUpCase> {};
}

TEST_P (MainEngineStartPositionCatchUp, WalksSilentlyToTheStartStep)
{
    const auto c = GetParam();
    EngineHost h;
    h.setPitches (distinctPitches);
    h.set ("seq_clkstrthostsync", c.catchUp ? 1.0f : 0.0f);
    h.transport().ppqPosition = c.startPpq;

    h.block (hostBlock);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 1u);
    EXPECT_EQ (ledger.notes[0].key, 48 + distinctPitches[(size_t) c.firstCell]);
    EXPECT_NEAR (h.positionAt (ledger.notes[0].on), c.startPpq, 0.001);
    EXPECT_EQ (h.engine().getCurrentStep(), c.firstStep);
    EXPECT_EQ (h.engine().currentStepDisplay.load(), c.firstCell);
    EXPECT_EQ (h.engine().getStepCounter(), c.catchUp ? c.firstStep + 1 : 1);

    // The walk goes on from there.
    h.playTo (c.startPpq + 0.3, hostBlock);
    ASSERT_EQ (h.notes().notes.size(), 2u);
    EXPECT_EQ (h.notes().notes[1].key, 48 + distinctPitches[(size_t) defaultWalkCell (c.catchUp ? c.firstStep + 1 : 1)]);
}

INSTANTIATE_TEST_SUITE_P (MainEngineHarness, MainEngineStartPositionCatchUp,
                          ::testing::Values (CatchUpCase { true, 1.25, 5, 5 },
                                             CatchUpCase { false, 1.25, 5, 0 },
                                             CatchUpCase { true, 4.0 + 2.5, 10, 4 },  // walk step 10 is cell 4
                                             CatchUpCase { true, 0.0, 0, 0 }));
