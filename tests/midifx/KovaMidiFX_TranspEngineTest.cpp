/*
 * Runs the transpose and octave effects on hand-made blocks and checks the keys they write back,
 * then checks the modulation helpers that the effects share. A model holds the settings, the
 * engine is built from it, and a block supplies notes, key events and source channels. The effects
 * rewrite the block's lists in place, so a second run on the same block starts from the notes the
 * first one left. Both limit the amount first and then the resulting key.
 */
#include "midifx/KovaMidiFX_OctEngine.h"
#include "midifx/KovaMidiFX_TranspEngine.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

/** A block's notes, FxNotes, key events and modulation sources for one effect call. */
struct EffectBlock
{
    EffectBlock()
    {
        // Room for the most notes a block may carry is set aside before the effect sees the lists.
        addedNotes.reserve (KovaMidiFxProcBase::maxFxNotesPerBlock);
        echoNotes.reserve (KovaMidiFxProcBase::maxFxNotesPerBlock);
        mod.clear();
    }

    void addNote (int note, int offset = 10)
    {
        // Ids count up from 1 in the order of adding, so added notes written by hand with id 1
        // belong to the first note.
        notes.push_back ({ (int) notes.size() + 1, offset, false, 1000, 0.8f, note });
    }

    /** Every source channel holds value over the whole block. */
    void setAllSources (float value)
    {
        for (int c = 0; c < mod.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (mod.getWritePointer (c), value, blockSize);
    }

    // Takes the base class, so both engines go through the same call. The lists are passed on as
    // they are and hold the result afterwards.
    void run (KovaMidiFxProcBase& effect)
    {
        MidiFxResult result { midiOut, notes, addedNotes, echoNotes };
        effect.processNotes ({ juce::dsp::AudioBlock<float> (mod), keys, 120.0, 1, blockSize }, result);
    }

    juce::MidiBuffer midiOut;
    std::vector<NoteEvent> notes;
    std::vector<FxNote> addedNotes, echoNotes;
    std::vector<MidiMapEvent> keys;
    juce::AudioBuffer<float> mod { 12, blockSize };
};

// Routes source 1, which is channel 0 of the block, with the given depth. The overload below does
// the same for the octave model.
void setModulation (MidiFxTranspData& model, float depth)
{
    model.modSource1 = 1;
    model.modDepth1 = depth;
    model.modActive = true;
}

void setModulation (MidiFxOctData& model, float depth)
{
    model.modSource1 = 1;
    model.modDepth1 = depth;
    model.modActive = true;
}

//==============================================================================
struct TranspCase
{
    const char* name;
    float amount;
    float modulation; // the value of source 1; 0 = not modulated
    int note;
    int expected;
};

// Lets GoogleTest show the case's name when a test fails, as do the two others of its kind below.
void PrintTo (const TranspCase& c, std::ostream* os) { *os << c.name; }

class TransposeAmountTest : public ::testing::TestWithParam<TranspCase> {};

TEST_P (TransposeAmountTest, MovesTheNoteWithinMidiRange)
{
    const auto& c = GetParam();
    MidiFxTranspData model;
    model.amount = c.amount;
    KovaMidiFX_TranspEngine engine { model };

    EffectBlock block;
    block.addNote (c.note);

    // The sign goes into the depth, so the source channels hold positive values. A modulation of 0
    // leaves the model's own amount in charge.
    if (c.modulation != 0.0f)
    {
        // Depth +-1 passes the source through unshaped, so the amount is +-value.
        setModulation (model, c.modulation > 0.0f ? 1.0f : -1.0f);
        block.setAllSources (std::abs (c.modulation));
    }

    block.run (engine);
    EXPECT_EQ (block.notes[0].note, c.expected);
}

// The amount is held within 12 semitones and cut to a whole number: 40 acts as 12 and gives 72,
// and 2.9 acts as 2 and gives 62. A source at half its range already reaches 12 semitones either
// way, while 0.02 is too small for one.
INSTANTIATE_TEST_SUITE_P (
    Cases, TransposeAmountTest,
    ::testing::Values (
        TranspCase { "UpLimitedTo127", 12.0f, 0.0f, 120, 127 },
        TranspCase { "DownLimitedTo0", -12.0f, 0.0f, 5, 0 },
        TranspCase { "ZeroLeavesNote", 0.0f, 0.0f, 60, 60 },
        TranspCase { "FractionTruncates", 2.9f, 0.0f, 60, 62 },
        TranspCase { "OutOfRangeAmountLimited", 40.0f, 0.0f, 60, 72 },
        TranspCase { "NaNAmountIsZero", std::numeric_limits<float>::quiet_NaN(), 0.0f, 60, 60 },
        TranspCase { "ModulatedHalfUp", 0.0f, 0.5f, 60, 72 },
        TranspCase { "ModulatedHalfDownLimited", 0.0f, -0.5f, 60, 48 },
        TranspCase { "ModulatedSmallIsZero", 0.0f, 0.02f, 60, 60 }));

//==============================================================================
TEST (TransposeEngine, LeavesRestsRemovedNotesUnplacedNotesAndSwitchedOff)
{
    MidiFxTranspData model;
    model.amount = 3.0f;
    KovaMidiFX_TranspEngine engine { model };

    EffectBlock block;
    block.notes = { { 1, -1, false, 0, 0.0f, -1 },       // rest
                    { 2, 20, false, 100, 0.5f, -1 },     // removed by an earlier effect
                    { 3, -1, false, 100, 0.5f, 64 },     // no sample offset
                    { 4, 30, false, 100, 0.5f, 64 } };
    // Added notes move with the same amount of 3 unless they have no source id or are already
    // removed. The echo note moves too, although its id 9 matches no note in this block.
    block.addedNotes = { { 4, 30, 0.5f, 67 }, { -1, 30, 0.5f, 70 }, { 4, 30, 0.5f, -1 } };
    block.echoNotes = { { 9, 40, 0.5f, 50 } };

    block.run (engine);

    EXPECT_EQ (block.notes[0].note, -1);
    EXPECT_EQ (block.notes[1].note, -1);
    EXPECT_EQ (block.notes[2].note, 64);
    EXPECT_EQ (block.notes[3].note, 67);
    EXPECT_EQ (block.addedNotes[0].note, 70);
    EXPECT_EQ (block.addedNotes[1].note, 70); // no source id: not moved
    EXPECT_EQ (block.addedNotes[2].note, -1);
    EXPECT_EQ (block.echoNotes[0].note, 53);

    // The note stands at 67 from the first run. If the switch were ignored, the second run would
    // move it on to 70.
    model.on = false;
    block.run (engine);
    EXPECT_EQ (block.notes[3].note, 67);
}

//==============================================================================
struct KeyCase
{
    const char* name;
    std::vector<MidiMapEvent> keys;
    // Events of kind 0 set the amount, and the second value is their sample. The shift is the key
    // minus 60, an octave above the base note, so keys 48 to 72 give -12 to +12 and keys outside
    // that range change nothing.
    int expected; // note 60 at sample 100, amount 0, base note 48
};

void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.name; }

class TransposeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P (TransposeKeyTest, KeySetsTheAmount)
{
    const auto& c = GetParam();
    MidiFxTranspData model;
    model.midiCtrl = true;
    model.baseNote = 48;
    KovaMidiFX_TranspEngine engine { model };

    EffectBlock block;
    block.addNote (60, 100);
    block.keys = c.keys;
    block.run (engine);

    EXPECT_EQ (block.notes[0].note, c.expected);
}

// A key counts from its own sample on, so one at sample 100 moves the note there by 50 - 60 = -10,
// and one at 101 comes too late. Of two keys before the note, the later one decides: 70 gives +10.
INSTANTIATE_TEST_SUITE_P (
    Cases, TransposeKeyTest,
    ::testing::Values (
        KeyCase { "NoKey", {}, 60 },
        KeyCase { "LowestKeyDown12", { { 0, 0, 1, 48 } }, 48 },
        KeyCase { "MiddleKeyNoShift", { { 0, 0, 1, 60 } }, 60 },
        KeyCase { "TopKeyUp12", { { 0, 0, 1, 72 } }, 72 },
        KeyCase { "BelowRange", { { 0, 0, 1, 47 } }, 60 },
        KeyCase { "AboveRange", { { 0, 0, 1, 73 } }, 60 },
        KeyCase { "LaterKeyWins", { { 0, 0, 1, 50 }, { 0, 5, 1, 70 } }, 70 },
        KeyCase { "KeyAtTheNotesSample", { { 0, 100, 1, 50 } }, 50 },
        KeyCase { "KeyAfterTheNoteWaits", { { 0, 101, 1, 50 } }, 60 },
        KeyCase { "SnapshotAndTriggerKeysIgnored", { { 1, 0, 1, 50 }, { 2, 0, 1, 70 } }, 60 }));

TEST (TransposeEngine, KeyShiftsNotesFromItsSampleOnAndEarlierNotesKeepTheAmount)
{
    MidiFxTranspData model;
    model.amount = 2.0f;
    model.midiCtrl = true;
    model.baseNote = 48;
    KovaMidiFX_TranspEngine engine { model };

    EffectBlock block;
    block.addNote (60, 50);
    block.addNote (60, 200);
    block.addedNotes = { { 2, 300, 0.5f, 64 } };
    // The key's shift replaces the amount of 2 and is not added to it: 60 becomes 65, not 67. The
    // note at sample 50 comes before the key and still gets the 2, and the added note at 300 gets
    // the 5.
    block.keys = { { 0, 200, 1, 65 } }; // +5 from sample 200 on

    block.run (engine);

    EXPECT_EQ (block.notes[0].note, 62);
    EXPECT_EQ (block.notes[1].note, 65);
    EXPECT_EQ (block.addedNotes[0].note, 69);
}

TEST (TransposeEngine, KeysNeedMidiControlAndABaseNote)
{
    MidiFxTranspData model;
    model.baseNote = 48;
    KovaMidiFX_TranspEngine engine { model };

    EffectBlock block;
    block.addNote (60);
    // Key 72 would lift the note by 12 if it were taken. Each half of the test leaves out one of
    // the two conditions, and since the first run leaves the note at 60, the second starts from
    // the same key.
    block.keys = { { 0, 0, 1, 72 } };
    block.run (engine);
    EXPECT_EQ (block.notes[0].note, 60);

    model.midiCtrl = true;
    model.baseNote = MidiFxTranspData::noBaseNote;
    block.run (engine);
    EXPECT_EQ (block.notes[0].note, 60);
}

//==============================================================================
struct OctCase
{
    const char* name;
    float amount;
    float modulation;
    int note;
    int expected;
};

void PrintTo (const OctCase& c, std::ostream* os) { *os << c.name; }

class OctaveAmountTest : public ::testing::TestWithParam<OctCase> {};

TEST_P (OctaveAmountTest, MovesByWholeOctavesWithinMidiRange)
{
    const auto& c = GetParam();
    MidiFxOctData model;
    model.amount = c.amount;
    KovaMidiFX_OctEngine engine { model };

    EffectBlock block;
    block.addNote (c.note);
    // Has the same id and key as the note added above, so both lists must give the same result.
    block.addedNotes = { { 1, 10, 0.5f, c.note } };

    if (c.modulation != 0.0f)
    {
        setModulation (model, c.modulation > 0.0f ? 1.0f : -1.0f);
        block.setAllSources (std::abs (c.modulation));
    }

    block.run (engine);
    EXPECT_EQ (block.notes[0].note, c.expected);
    EXPECT_EQ (block.addedNotes[0].note, c.expected);
}

// The amount is held within two octaves: 7 acts as 2 and takes 36 to 60. Keys past the end are
// limited, not folded back, so 120 goes to 127. A small negative modulation of -0.1 already moves
// a full octave down, unlike the small transpose value above, which does nothing.
INSTANTIATE_TEST_SUITE_P (
    Cases, OctaveAmountTest,
    ::testing::Values (
        OctCase { "OneUp", 1.0f, 0.0f, 60, 72 },
        OctCase { "OneDown", -1.0f, 0.0f, 60, 48 },
        OctCase { "TwoUpLimitedTo127", 2.0f, 0.0f, 120, 127 },
        OctCase { "TwoDownLimitedTo0", -2.0f, 0.0f, 10, 0 },
        OctCase { "OutOfRangeAmountLimited", 7.0f, 0.0f, 36, 60 },
        OctCase { "ModulatedUp", 0.0f, 0.3f, 60, 72 },
        OctCase { "ModulatedSmallNegativeIsOneDown", 0.0f, -0.1f, 60, 48 }));

//==============================================================================
TEST (EffectModulation, IndexIsTheFirstNoteAfterSampleZero)
{
    const std::vector<NoteEvent> atZero { { 1, 0, false, 10, 0.5f, 60 } };
    // The note at 0 and the rest at -1 are both passed over, which leaves 300.
    const std::vector<NoteEvent> mixed { { 1, 0, false, 10, 0.5f, 60 }, { 2, -1, false, 0, 0.0f, -1 }, { 3, 300, false, 10, 0.5f, 60 } };
    const std::vector<NoteEvent> late { { 1, 700, false, 10, 0.5f, 60 } };

    EXPECT_EQ (KovaMidiFxProcBase::modulationIndex ({}, blockSize), -1);
    EXPECT_EQ (KovaMidiFxProcBase::modulationIndex (atZero, blockSize), -1);
    EXPECT_EQ (KovaMidiFxProcBase::modulationIndex (mixed, blockSize), 300);
    // An offset of 700 lies outside the block, so the index is held at the last sample, 511.
    // Reading the source there stays within the buffer.
    EXPECT_EQ (KovaMidiFxProcBase::modulationIndex (late, blockSize), blockSize - 1);
}

TEST (EffectModulation, AmountReadsTheSampleOrTheBlockMaximumAndIsLimited)
{
    MidiFxOctData model;
    KovaMidiFX_OctEngine effect { model };
    juce::AudioBuffer<float> mod { 12, blockSize };
    mod.clear();
    mod.setSample (0, 7, 0.25f);
    mod.setSample (0, 100, 0.75f);
    // Source numbers start at 1, so channel 11 is source 12. Source 0 means that nothing is
    // routed.
    mod.setSample (11, 7, 0.9f);
    const juce::dsp::AudioBlock<float> view (mod);

    EXPECT_NEAR (effect.modulationAmount (view, 1, 1.0f, 0, 0.0f, 7), 0.25f, 1.0e-5f);
    // An index of -1, the result for a block without a note after sample 0, takes the highest
    // value in the block: 0.75 from sample 100.
    EXPECT_NEAR (effect.modulationAmount (view, 1, 1.0f, 0, 0.0f, -1), 0.75f, 1.0e-5f);
    EXPECT_NEAR (effect.modulationAmount (view, 1, -1.0f, 12, 0.0f, 7), -0.25f, 1.0e-5f);
    EXPECT_EQ (effect.modulationAmount (view, 1, 0.0f, 12, 0.0f, 7), 0.0f);
    EXPECT_EQ (effect.modulationAmount (view, 0, 1.0f, 0, 1.0f, 7), 0.0f);
    // The two sources add up to 1.15, and the sum is held just under 1.
    EXPECT_EQ (effect.modulationAmount (view, 1, 1.0f, 12, 1.0f, 7), 0.999999f); // 0.25 + 0.9
}
} // namespace
