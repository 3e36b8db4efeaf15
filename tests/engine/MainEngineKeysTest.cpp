// The main engine's MIDI note maps through the headless host: snapshot keys, the snapshot chainer,
// the three trigger modes and the transpose keys.

#include "engine/EngineHarnessSupport.h"
#include "support/CaseName.h"

using namespace EngineHarness;

namespace
{
    constexpr int snapshotKeyBase = 36; // the settings' default "midimap_snap"
    constexpr int triggerKey = 48;      // "midimap_trig"

    /** Every cell of snapshot s sounds 48 + s, so a note names the snapshot it came from. */
    void giveEachSnapshotItsPitch (EngineHost& h)
    {
        for (int s = 0; s < 12; ++s)
            h.setPitches ({ s, s, s, s, s, s, s }, s);
    }

    /** Note-on sample of step k of the one-bar cycle at 120 BPM and 48 kHz (see latestOnset). */
    double stepOnset (int k) { return k * samplesPerSixteenthAt120 + 0.75 * (k % 16); }
}

//==============================================================================
namespace
{
    struct SnapshotKeyCase
    {
        bool keysOn;
        int key;
        int expectedSnapshot;
    };

    struct MainEngineSnapshotKeys : public ::testing::TestWithParam<SnapshotKeyCase> {};
}

TEST_P (MainEngineSnapshotKeys, SelectTheSnapshotFromTheirBlockOn)
{
    const auto c = GetParam();
    EngineHost h;
    ASSERT_EQ (h.processor.chainerParams.snapshotKeyBase.load(), snapshotKeyBase);
    giveEachSnapshotItsPitch (h);
    h.set ("snapshot_snapmidi", c.keysOn ? 1.0f : 0.0f);

    // At the first sample of block 50, between step 4 (sample 24003) and step 5 (30004).
    constexpr juce::int64 keySample = 50 * hostBlock;
    h.key (keySample, c.key);
    h.key (keySample + 100, c.key, false);
    h.play (8 * samplesPerSixteenthAt120, hostBlock);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 8u);

    for (const auto& n : ledger.notes)
        EXPECT_EQ (n.key, 48 + (n.on < keySample ? 0 : c.expectedSnapshot)) << n.on;

    // The engine selects the snapshot for the blocks after it too; the message thread's tick
    // shows it to the host.
    EXPECT_EQ (h.processor.seqCtrlParams.currentSnapshot.load(), c.expectedSnapshot);
    h.processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    EXPECT_EQ ((int) h.processor.getParameterByIndex (h.processor.getParameterTable().indexOf ("snapshot_snap")), c.expectedSnapshot);
}

INSTANTIATE_TEST_SUITE_P (MainEngineKeys, MainEngineSnapshotKeys,
                          ::testing::Values (SnapshotKeyCase { true, snapshotKeyBase + 3, 3 },
                                             SnapshotKeyCase { true, snapshotKeyBase + 11, 11 },
                                             SnapshotKeyCase { true, snapshotKeyBase, 0 },
                                             SnapshotKeyCase { false, snapshotKeyBase + 3, 0 }));

//==============================================================================
// The chainer steps through its snapshots every 2^(stepinc + 2) fired steps; each change restarts
// the walk at the centre. Step values run 0..15 but there are twelve snapshots.
namespace
{
    struct MainEngineChainer : public ::testing::TestWithParam<int> {};
}

TEST_P (MainEngineChainer, ChoosesTheBlockSnapshotAndRestartsTheWalk)
{
    EngineHost h;
    h.setPitches (distinctPitches, 0);
    h.setPitches ({ 12, 11, 10, 9, 8, 7, 6 }, 11);
    h.set ("snapshot_chainer_onoff", 1.0f);
    h.set ("snapshot_chainer_size", 1.0f);     // two positions
    h.set ("snapshot_chainer_stepinc", 0.0f);  // every four steps
    h.set ("snapshot_chainer_step1", 0.0f);
    h.set ("snapshot_chainer_step2", (float) GetParam());

    h.play (2 * 16 * samplesPerSixteenthAt120 - 100, hostBlock);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 32u);

    for (int k = 0; k < 32; ++k)
    {
        const auto chained = (k / 4) % 2 == 0 ? 0 : 11;
        const auto cell = defaultWalkCell (k % 4);
        const auto pitch = chained == 0 ? distinctPitches[(size_t) cell] : 12 - cell;
        EXPECT_EQ (ledger.notes[(size_t) k].key, 48 + pitch) << k;
    }

    EXPECT_EQ (h.engine().chainerPositionDisplay.load(), 1);
    EXPECT_EQ (h.processor.seqCtrlParams.currentSnapshot.load(), 0) << "the chainer does not select the snapshot";
}

INSTANTIATE_TEST_SUITE_P (MainEngineKeys, MainEngineChainer, ::testing::Values (11, 12, 15));

//==============================================================================
// Trigger key 48 with "miditrig_onoff" on. Keys act on whole blocks: the keys below lie on block
// starts (multiples of 512) unless a case is about a key inside a block.
namespace
{
    struct TriggerKey
    {
        juce::int64 sample;
        bool down;
    };

    struct TriggerCase
    {
        const char* name;
        bool on;
        int mode;
        std::vector<TriggerKey> keys;
        std::vector<double> expectedOnsets;
    };

    struct MainEngineTriggerModes : public ::testing::TestWithParam<TriggerCase> {};
}

TEST_P (MainEngineTriggerModes, DecideWhichStepsSound)
{
    const auto& c = GetParam();
    EngineHost h;
    ASSERT_EQ (h.processor.midiTrigger.triggerNote.load(), triggerKey);
    h.setPitches (distinctPitches);
    h.set ("miditrig_onoff", c.on ? 1.0f : 0.0f);
    h.set ("miditrig_mode", (float) c.mode);

    for (const auto& k : c.keys)
        h.key (k.sample, triggerKey, k.down);

    h.play (8 * samplesPerSixteenthAt120, hostBlock);

    const auto ledger = h.notes();
    EXPECT_TRUE (ledger.faults.empty()) << ledger.describeFaults();
    ASSERT_EQ (ledger.notes.size(), c.expectedOnsets.size());

    for (size_t i = 0; i < ledger.notes.size(); ++i)
    {
        EXPECT_NEAR ((double) ledger.notes[i].on, c.expectedOnsets[i], 1.0) << i;
        EXPECT_EQ (ledger.notes[i].key, 48 + distinctPitches[(size_t) defaultWalkCell ((int) i)]) << "the walk moves only on sounding steps";
    }
}

INSTANTIATE_TEST_SUITE_P (
    MainEngineKeys, MainEngineTriggerModes,
    ::testing::Values (
        // Block 24 lies inside step 2, so step 3 is the first to sound; block 72 inside step 6.
        TriggerCase { "toggle", true, 0, { { 24 * 512, true }, { 30 * 512, false }, { 72 * 512, true } },
                      { stepOnset (3), stepOnset (4), stepOnset (5), stepOnset (6) } },
        TriggerCase { "gate", true, 1, { { 24 * 512, true }, { 72 * 512, false } },
                      { stepOnset (3), stepOnset (4), stepOnset (5), stepOnset (6) } },
        TriggerCase { "gatePressedAndReleasedInOneBlock", true, 1, { { 24 * 512 + 10, true }, { 24 * 512 + 300, false } }, {} },
        TriggerCase { "retrigger", true, 2, { { 1000, true }, { 1200, false }, { 7777, true }, { 9000, false }, { 20000, true } },
                      { 1000, 7777, 20000 } },
        TriggerCase { "retriggerKeyUpsOnly", true, 2, { { 1000, false }, { 7777, false } }, {} },
        TriggerCase { "triggerOff", false, 0, { { 24 * 512, true } },
                      { stepOnset (0), stepOnset (1), stepOnset (2), stepOnset (3), stepOnset (4), stepOnset (5), stepOnset (6), stepOnset (7) } }),
    caseName);

namespace
{
    struct MainEngineTriggerRestart : public ::testing::TestWithParam<int> {};
}

TEST_P (MainEngineTriggerRestart, EveryTransportStartWaitsForTheKey)
{
    EngineHost h;
    h.set ("miditrig_onoff", 1.0f);
    h.set ("miditrig_mode", (float) GetParam());
    h.key (0, triggerKey); // held through the stop in gate mode
    h.play (4 * samplesPerSixteenthAt120, hostBlock);
    ASSERT_EQ (h.notes().notes.size(), 4u);

    stopAndRelease (h);
    h.transport().playing = true;
    h.transport().ppqPosition = 0.0;
    const auto restart = h.host.getTimelinePosition();
    h.play (4 * samplesPerSixteenthAt120, hostBlock);
    EXPECT_EQ (h.notes().notes.size(), 4u) << "nothing sounds before the next key-down";

    h.key (h.host.getTimelinePosition(), triggerKey);
    h.play (4 * samplesPerSixteenthAt120, hostBlock);
    EXPECT_GT (h.notes().notes.size(), 4u);
    EXPECT_GT (h.notes().notes.back().on, restart);
}

INSTANTIATE_TEST_SUITE_P (MainEngineKeys, MainEngineTriggerRestart, ::testing::Values (0, 1));

//==============================================================================
// A transpose key shifts the notes that start at or after its sample offset in its block; the
// message thread's tick then sets "fx_tp", which keeps the shift for the blocks after it.
namespace
{
    struct TransposeKeyCase
    {
        const char* name;
        bool keysOn;
        int offsetFromNote; // the key's sample relative to the note-on of step 4, in the same block
        int shiftOfThatNote;
        int shiftAfter;
    };

    struct MainEngineTransposeKeys : public ::testing::TestWithParam<TransposeKeyCase> {};
}

TEST_P (MainEngineTransposeKeys, ShiftNotesFromTheirOffsetOn)
{
    const auto& c = GetParam();
    constexpr int block = 4096;
    EngineHost h (block);
    h.setPitches (distinctPitches);
    h.set ("fx_tp_midictrl", c.keysOn ? 1.0f : 0.0f);
    ASSERT_EQ (h.processor.transpData.baseNote.load(), transposeKeyBase);

    // Step 4 starts at sample 24003, in the block 20480..24575.
    const auto noteSample = (juce::int64) stepOnset (4);
    h.key (noteSample + c.offsetFromNote, transposeKeyBase + 12 + 5); // +5 semitones
    h.play (6 * block, block);
    h.processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer);
    h.play (10 * block, block);

    const auto ledger = h.notes();
    ASSERT_EQ (ledger.notes.size(), 11u);

    for (int k = 0; k < 11; ++k)
    {
        const auto shift = k < 4 ? 0 : (k == 4 ? c.shiftOfThatNote : c.shiftAfter);
        EXPECT_EQ (ledger.notes[(size_t) k].key, 48 + distinctPitches[(size_t) defaultWalkCell (k)] + shift) << k;
    }

    EXPECT_EQ ((int) h.processor.getParameterByIndex (h.processor.getParameterTable().indexOf ("fx_tp")), c.shiftAfter);
}

INSTANTIATE_TEST_SUITE_P (MainEngineKeys, MainEngineTransposeKeys,
                          ::testing::Values (TransposeKeyCase { "keyBeforeTheNote", true, -200, 5, 5 },
                                             TransposeKeyCase { "keyOnTheNote", true, 0, 5, 5 },
                                             TransposeKeyCase { "keyAfterTheNote", true, 1, 0, 5 },
                                             TransposeKeyCase { "keysOff", false, -200, 0, 0 }),
                          caseName);
