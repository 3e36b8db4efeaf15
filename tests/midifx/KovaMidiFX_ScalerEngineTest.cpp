/*
 * Checks how a scale map moves or mutes notes, first through the static mapping function alone and
 * then through the engine with a model and one block of notes. The engine changes notes in place
 * and marks a removed one with -1, so the tests read their results from the same lists they passed
 * in. Model changes made between two runs reach the engine with the next block.
 */
#include "midifx/KovaMidiFX_ScalerEngine.h"

#include "support/OtherThreadLock.h"

#include <gtest/gtest.h>

namespace
{
using Map = MidiFxScaleData::ScaleMap;

constexpr int blockSize = 256;
constexpr Map identity { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } };

// Changes one pitch class and leaves the rest as they are. A value of -1 mutes the class, and 12
// sends it to the root an octave up.
Map withEntry (int index, int value)
{
    auto m = identity;
    m[(size_t) index] = value;
    return m;
}

struct MapCase
{
    const char* name;
    Map map;
    int root;
    bool rootShift;
    int note;
    int expected;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo (const MapCase& c, std::ostream* os) { *os << c.name; }

class ScaleMapNoteTest : public ::testing::TestWithParam<MapCase> {};

TEST_P (ScaleMapNoteTest, MapsThePitchClass)
{
    const auto& c = GetParam();
    EXPECT_EQ (KovaMidiFX_ScalerEngine::mapNote (c.note, c.root, c.rootShift, c.map), c.expected);
}

// Without root shift the map is read from the root: with root 2, note 66 is 4 steps above a root
// and hits the muted entry 4. With root shift it is read from C and the root is added afterwards:
// 64 hits entry 4, and 61 becomes 63. Results over 127 are limited, as with 127 + 11.
INSTANTIATE_TEST_SUITE_P (
    Cases, ScaleMapNoteTest,
    ::testing::Values (
        MapCase { "IdentityRoot0", identity, 0, false, 61, 61 },
        MapCase { "IdentityRoot2ShiftedUp", identity, 2, true, 61, 63 },
        MapCase { "IdentityRoot2ShiftedTopStays", identity, 2, true, 127, 127 },
        MapCase { "BelowRootCountsAsRoot", identity, 7, false, 3, 7 },
        MapCase { "AboveRootKept", identity, 7, false, 10, 10 },
        MapCase { "SnapDown", withEntry (1, 0), 0, false, 61, 60 },
        MapCase { "SnapUpAnOctave", withEntry (11, 12), 0, false, 59, 60 },
        MapCase { "MutedRoot0", withEntry (4, -1), 0, false, 64, -1 },
        MapCase { "MutedRoot0Shift", withEntry (4, -1), 0, true, 64, -1 },
        MapCase { "MutedInRootFrame", withEntry (4, -1), 2, false, 66, -1 },
        MapCase { "MutedReadFromC", withEntry (4, -1), 2, true, 64, -1 },
        MapCase { "TopLimited", withEntry (7, 7), 11, true, 127, 127 }));

//==============================================================================
/** A scale model, its engine and one block with a single note. */
struct ScaleFixture
{
    ScaleFixture()
    {
        // A new AudioBuffer holds undefined samples, so it is cleared to keep chance values out of
        // the modulation.
        mod.clear();
        addedNotes.reserve (KovaMidiFxProcBase::maxFxNotesPerBlock);
        echoNotes.reserve (KovaMidiFxProcBase::maxFxNotesPerBlock);
    }

    int run (int note)
    {
        // Replaces the main list but keeps the added and echo notes, so one fixture can run
        // several blocks.
        notes = { { 1, 10, false, 100, 0.5f, note } };
        process();
        return notes[0].note;
    }

    void process()
    {
        MidiFxResult result { midiOut, notes, addedNotes, echoNotes };
        engine.processNotes ({ juce::dsp::AudioBlock<float> (mod), {}, 120.0, 1, blockSize }, result);
    }

    // The model must stay declared before the engine, because members are initialised in this
    // order and the engine is built from it.
    MidiFxScaleData model { juce::ValueTree ("scale") };
    KovaMidiFX_ScalerEngine engine { model };
    juce::MidiBuffer midiOut;
    std::vector<NoteEvent> notes;
    std::vector<FxNote> addedNotes, echoNotes;
    juce::AudioBuffer<float> mod { 12, blockSize };
};

struct RootCase
{
    float modulation;
    int expectedRoot;
};

class ScaleModulatedRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P (ScaleModulatedRootTest, RootFollowsTheSource)
{
    ScaleFixture f;
    f.model.rootShift = true;
    f.model.modSource1 = 1;
    // The source is filled with a positive value and the depth carries the sign. Source 1 is
    // channel 0 of the buffer.
    f.model.modDepth1 = GetParam().modulation > 0.0f ? 1.0f : -1.0f;
    f.model.modActive = true;
    juce::FloatVectorOperations::fill (f.mod.getWritePointer (0), std::abs (GetParam().modulation), blockSize);

    EXPECT_EQ (f.run (60), 60 + GetParam().expectedRoot); // identity map shifted by the root
}

INSTANTIATE_TEST_SUITE_P (Cases, ScaleModulatedRootTest,
                          ::testing::Values (RootCase { 0.5f, 6 }, RootCase { -0.3f, 0 }, RootCase { 0.99f, 11 }));

TEST (ScalerEngine, OutOfRangeRootIsLimitedToAKey)
{
    ScaleFixture f;
    f.model.rootShift = true;

    // 40 is held at the top root 11, giving 71. A negative root and NaN both end up as root 0.
    f.model.root = 40.0f;
    EXPECT_EQ (f.run (60), 71);

    f.model.root = -5.0f;
    EXPECT_EQ (f.run (60), 60);

    f.model.root = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (f.run (60), 60);
}

TEST (ScalerEngine, RemovesMutedNotesInEveryList)
{
    ScaleFixture f;
    f.model.setScaleText ("SCALE:0 1 2 3 -1 5 6 7 8 9 10 11");
    // 64, 76 and 52 all fall on the muted entry 4, while 65 falls on entry 5 and stays. The second
    // note is a rest, whose -1 must not be mapped like a key.
    f.notes = { { 1, 10, false, 100, 0.5f, 64 }, { 2, -1, false, 0, 0.0f, -1 } };
    f.addedNotes = { { 1, 10, 0.5f, 76 }, { 1, 10, 0.5f, 65 } };
    f.echoNotes = { { 7, 20, 0.5f, 52 } };

    f.process();

    EXPECT_EQ (f.notes[0].note, -1);
    EXPECT_EQ (f.notes[1].note, -1);
    EXPECT_EQ (f.addedNotes[0].note, -1);
    EXPECT_EQ (f.addedNotes[1].note, 65);
    EXPECT_EQ (f.echoNotes[0].note, -1);
}

TEST (ScalerEngine, ANewMapPlaysFromTheNextBlockEvenWhileTheModelIsLocked)
{
    ScaleFixture f;
    EXPECT_EQ (f.run (61), 61);

    f.model.setScaleText ("SCALE:0 0 2 3 4 5 6 7 8 9 10 11");

    // Held by another thread until the test ends. An engine that waited for it would hang here,
    // and one that gave up on a failed try would still play 61.
    const OtherThreadLock busy (f.model.lock); // the audio thread never takes it
    EXPECT_EQ (f.run (61), 60);
    EXPECT_FALSE (f.model.isMapWaiting());
    // The second run shows that the map stays in use after it has been picked up.
    EXPECT_EQ (f.run (61), 60);
}

TEST (ScalerEngine, SwitchedOffLeavesNotes)
{
    ScaleFixture f;
    // This map would pull 67 down to 60, so an unchanged 67 shows that the effect was skipped.
    f.model.setScaleText ("SCALE:0 0 0 0 0 0 0 0 0 0 0 0");
    f.model.on = false;

    EXPECT_EQ (f.run (67), 67);
}
} // namespace
