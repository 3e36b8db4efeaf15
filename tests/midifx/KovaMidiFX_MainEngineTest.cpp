#include "midifx/KovaMidiFX_MainEngine.h"

#include "engine/NoteOutputTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
using Order = KovaMidiFX_MainEngine::Order;
using SoundingNotes = KovaMidiFX_MainEngine::SoundingNotes;

constexpr int blockSize = 512;
constexpr int T = (int) MidiFxUnitType::Transpose;
constexpr int O = (int) MidiFxUnitType::Octave;
constexpr int S = (int) MidiFxUnitType::Scale;

std::vector<int> typesOf (const Order& order)
{
    return { order.types.begin(), order.types.begin() + order.length };
}

//==============================================================================
struct OrderTextCase
{
    const char* name;
    juce::String text;
    std::vector<int> expected;
};

void PrintTo (const OrderTextCase& c, std::ostream* os) { *os << c.name; }

class OrderTextTest : public ::testing::TestWithParam<OrderTextCase> {};

TEST_P (OrderTextTest, ParsesWithinBounds)
{
    const auto order = Order::parse (GetParam().text);

    EXPECT_EQ (typesOf (order), GetParam().expected);
    EXPECT_EQ (Order::unpack (order.pack()), order);
}

juce::String manyTokens (int count)
{
    juce::String s ("MIDIFX:");

    for (int i = 0; i < count; ++i)
        s << (i == 0 ? "" : " ") << "30";

    return s;
}

INSTANTIATE_TEST_SUITE_P (
    Texts, OrderTextTest,
    ::testing::Values (
        OrderTextCase { "Default", "MIDIFX:20 10 40", { T, O, S } },
        OrderTextCase { "MinimisedDigitIgnored", "MIDIFX:21 11 41", { T, O, S } },
        OrderTextCase { "AllNineTypes", "MIDIFX:90 80 70 60 50 40 30 20 10", { 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
        OrderTextCase { "Empty", "", {} },
        OrderTextCase { "PrefixOnly", "MIDIFX:", {} },
        OrderTextCase { "ShorterThanPrefix", "MIDI", {} },
        OrderTextCase { "SeparatorsOnly", "MIDIFX: \t\r\n ", {} },
        OrderTextCase { "TrailingSpaceReadsAsOctave", "MIDIFX:20 ", { T, O } },
        OrderTextCase { "AnyPrefixSkipped", "abcdefg40", { S } },
        OrderTextCase { "LowAndWordsSelectOctave", "MIDIFX:5 -20 abc", { O, O, O } },
        OrderTextCase { "HighSelectsCC", "MIDIFX:100", { 8 } },
        OrderTextCase { "UnknownNumbersLimited", "MIDIFX:99999999999 -99999999999 4294967296", { 8, O, 8 } },
        OrderTextCase { "DuplicatesRunTwice", "MIDIFX:10 10", { O, O } },
        OrderTextCase { "AdjacentSeparatorsGiveOctave", "MIDIFX:20\r\n40", { T, O, S } },
        OrderTextCase { "SignedTokens", "MIDIFX:+40 -40 - + +-20", { S, O, O, O, O } },
        OrderTextCase { "TooManyTokensKeepFirst16", manyTokens (100), std::vector<int> (Order::maxLength, 2) },
        OrderTextCase { "NonAscii", juce::String (juce::CharPointer_UTF8 ("MIDIFX:\xe2\x82\xac" "20 \xd9\xa3 40")), { O, O, S } }));

//==============================================================================
/** The nine models, the order Value and the rack, with a block of one note. */
struct RackFixture
{
    RackFixture()
    {
        mod.clear();
        noteOffs.reserve (64);
        echoNoteOffs.reserve (64);
        rack.prepare ({ 44100.0, (juce::uint32) blockSize, 2 });
        rack.reset();
    }

    /** One block with the note at sample 10; returns what the rack made of it. */
    int render (int note)
    {
        notes = { { 1, 10, false, 1000, 0.8f, note } };
        midiOut.clear();
        rack.renderBlock ({ juce::dsp::AudioBlock<float> (mod), keys, 22050.0, 1, blockSize }, midiOut, notes);
        noteOffs.clear();
        echoNoteOffs.clear();
        rack.processNoteOffs (midiOut, noteOffs, echoNoteOffs, 1, blockSize);
        return notes[0].note;
    }

    /** As the processor's timer does: the text goes into the Value, whose listeners then run. */
    void deliverOrder (const juce::String& text)
    {
        order = text;
        order.getValueSource().sendChangeMessage (true);
    }

    MidiFxOctData oct;
    MidiFxHarmonizerData harmonizer;
    MidiFxCcData cc;
    MidiFxMidiCtrlData midiCtrl;
    MidiFxNoteChanceData chance;
    MidiFxNoteEchoData echo;
    MidiFxScaleData scale { juce::ValueTree ("scale") };
    MidiFxTranspData transp;
    MidiFxVeloData velo;
    juce::Value order;

    KovaMidiFX_MainEngine rack { oct, harmonizer, cc, midiCtrl, chance, echo, scale, transp, velo, order };

    juce::AudioBuffer<float> mod { 12, blockSize };
    juce::MidiBuffer midiOut;
    std::vector<NoteEvent> notes;
    std::vector<MidiMapEvent> keys;
    std::vector<NoteOffEvent> noteOffs;
    std::vector<EchoNoteOff> echoNoteOffs;
};

/** Settings under which every order of the three effects gives its own result for note 120:
    transpose +12 (limited at 127), octave -1, and G mapped to A. */
void setOrderSensitiveEffects (RackFixture& f)
{
    f.transp.amount = 12.0f;
    f.oct.amount = -1.0f;
    f.scale.setScaleText ("SCALE:0 1 2 3 4 5 6 9 8 9 10 11");
}

TEST (RackEngine, DefaultOrderRunsTransposeOctaveScaleBeforeAnyTextArrives)
{
    RackFixture f;
    setOrderSensitiveEffects (f);

    EXPECT_EQ (typesOf (f.rack.getActiveOrder()), (std::vector<int> { T, O, S }));
    EXPECT_EQ (f.render (120), 117); // 120 -> 127 -> 115 (G) -> 117 (A)
}

struct OrderResultCase
{
    const char* text;
    int expected;
};

class RackOrderTest : public ::testing::TestWithParam<OrderResultCase> {};

TEST_P (RackOrderTest, DeliveredOrderRunsFromTheNextBlock)
{
    RackFixture f;
    setOrderSensitiveEffects (f);
    ASSERT_EQ (f.render (120), 117);

    f.deliverOrder (GetParam().text);
    EXPECT_EQ (f.render (120), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (
    Orders, RackOrderTest,
    ::testing::Values (OrderResultCase { "MIDIFX:20 10 40", 117 },
                       OrderResultCase { "MIDIFX:10 20 40", 120 }, // 108 -> 120 -> 120
                       OrderResultCase { "MIDIFX:40 20 10", 115 }, // 120 -> 127 -> 115
                       OrderResultCase { "MIDIFX:20 40 10", 115 }, // 127 -> 127 (G limited) -> 115
                       OrderResultCase { "MIDIFX:20", 127 },
                       OrderResultCase { "MIDIFX:10 10", 96 },
                       OrderResultCase { "MIDIFX:50 60 70 80 90 30", 120 })); // effects still to come change nothing

TEST (RackEngine, TextsWithoutTokensRunNoEffect)
{
    // An emptied rack must not keep playing the effects the user removed from it.
    for (const auto* text : { "", "MIDIFX:", "MIDIFX:   " })
    {
        RackFixture f;
        setOrderSensitiveEffects (f);
        f.deliverOrder ("MIDIFX:40 20 10");
        ASSERT_EQ (f.render (120), 115);

        f.deliverOrder (text);
        EXPECT_EQ (f.render (120), 120) << text;
        EXPECT_EQ (f.rack.getActiveOrder().length, 0) << text;
    }
}

TEST (RackEngine, EmptyOrderHasAWordOfItsOwn)
{
    const auto packed = Order::parse ("").pack();
    EXPECT_NE (packed, Order::emptyPacked);
    EXPECT_EQ (Order::unpack (packed).length, 0);
}

TEST (RackEngine, RestoredOrderReachesTheRackWithoutTheValue)
{
    RackFixture f;
    setOrderSensitiveEffects (f);

    f.rack.setOrderText ("MIDIFX:10 20 40"); // e.g. from a state restore, before the message thread runs
    EXPECT_EQ (f.render (120), 120);
}

TEST (RackEngine, TextAlreadyInTheValueIsTakenAtConstruction)
{
    MidiFxOctData oct;
    MidiFxHarmonizerData harmonizer;
    MidiFxCcData cc;
    MidiFxMidiCtrlData midiCtrl;
    MidiFxNoteChanceData chance;
    MidiFxNoteEchoData echo;
    MidiFxScaleData scale { juce::ValueTree ("scale") };
    MidiFxTranspData transp;
    MidiFxVeloData velo;
    juce::Value order { juce::var ("MIDIFX:40") };

    KovaMidiFX_MainEngine rack { oct, harmonizer, cc, midiCtrl, chance, echo, scale, transp, velo, order };
    juce::MidiBuffer midiOut;
    std::vector<NoteEvent> notes;
    rack.renderBlock ({ {}, std::vector<MidiMapEvent> {}, 22050.0, 1, 0 }, midiOut, notes);

    EXPECT_EQ (typesOf (rack.getActiveOrder()), (std::vector<int> { S }));
}

TEST (RackEngine, TransposeKeysReachTheTransposeEffect)
{
    RackFixture f;
    f.transp.midiCtrl = true;
    f.transp.baseNote = 48;
    f.keys = { { MidiMapEvent::transposeKey, 0, 1, 65 } };

    EXPECT_EQ (f.render (60), 65);
}

//==============================================================================
/** Drives SoundingNotes as the rack does: note-ons in the block routine, then this block's
    note-offs and the end of the block. */
struct Voices
{
    void startBlock() { midiOut.clear(); }

    void start (const std::vector<FxNote>& fxNotes, const std::vector<NoteEvent>& sources, int channel = 1)
    {
        sounding.start (midiOut, fxNotes, &sources, channel, blockSize);
    }

    void endBlock (const std::vector<NoteOffEvent>& noteOffs = {})
    {
        for (const auto& e : noteOffs)
            sounding.release (e.sourceId, e.note, e.sampleOffset, blockSize);

        sounding.endBlock (midiOut, blockSize);
    }

    /** The block's events as (sample, status, key, velocity). */
    std::vector<std::array<int, 4>> events() const
    {
        std::vector<std::array<int, 4>> result;

        for (const auto m : midiOut)
            result.push_back ({ m.samplePosition, m.data[0], m.data[1], m.data[2] });

        return result;
    }

    SoundingNotes sounding;
    juce::MidiBuffer midiOut;
};

using Events = std::vector<std::array<int, 4>>;

NoteEvent sequencerNote (int id, int offset, int note, int length = 2000)
{
    return { id, offset, false, length, 0.8f, note };
}

TEST (RackAddedNotes, NoteOnsArePlacedAndQuantised)
{
    Voices v;
    const std::vector<NoteEvent> sources { sequencerNote (1, 0, 60) };

    v.startBlock();
    v.start ({ { 1, 700, 0.5f, 64 },     // past the block: last sample
               { 1, 0, 0.004f, 65 },     // quiet but sounding: 0.508 rounds to velocity 1
               { 1, 0, 0.003f, 69 },     // 0.381 rounds to 0: silent, not lifted to 1
               { 1, 0, 0.0f, 66 },       // silent: not written
               { 1, 0, 0.5f, -1 },       // removed: not written
               { 1, -1, 0.5f, 67 },      // unplaced: not written
               { 99, 0, 0.5f, 68 } },    // no such source: would never end, not written
             sources);

    EXPECT_EQ (v.events(), (Events { { 0, 0x90, 65, 1 }, { 511, 0x90, 64, 64 } }));
    EXPECT_EQ (v.sounding.size(), 2);
}

TEST (RackAddedNotes, EndOneSampleBeforeTheirSourcesNoteOff)
{
    struct Case
    {
        int offSample;
        int expected;
    };

    for (const auto c : { Case { 0, 0 }, Case { 5, 4 }, Case { 600, 511 } })
    {
        Voices v;
        const std::vector<NoteEvent> sources { sequencerNote (1, 0, 60), sequencerNote (2, 0, 62) };
        v.startBlock();
        v.start ({ { 1, 0, 0.5f, 64 }, { 1, 0, 0.5f, 67 }, { 1, 0, 0.5f, 70 }, { 2, 0, 0.5f, 72 } }, sources);
        v.endBlock();

        v.startBlock();
        v.endBlock ({ { 60, c.offSample, 1 } });

        EXPECT_EQ (v.events(), (Events { { c.expected, 0x80, 64, 0 }, { c.expected, 0x80, 67, 0 }, { c.expected, 0x80, 70, 0 } }))
            << c.offSample;
        EXPECT_EQ (v.sounding.size(), 1); // source 2's note stays
    }
}

TEST (RackAddedNotes, SourceTiedIntoTheHeldNoteEndsWithIt)
{
    Voices v;

    // Block 1: note 1 (key 60, slurred) sounds with a voice.
    v.startBlock();
    v.start ({ { 1, 10, 0.5f, 67 } }, { sequencerNote (1, 10, 60) });
    v.endBlock();

    // Block 2: note 2 has the same key; the note output ties it into note 1, so id 2 never gets
    // a note-off of its own.
    v.startBlock();
    v.start ({ { 2, 20, 0.5f, 64 } }, { sequencerNote (2, 20, 60) });
    v.endBlock();
    EXPECT_EQ (v.sounding.size(), 2);

    // Block 3: the held note 1 ends; both voices end with it.
    v.startBlock();
    v.endBlock ({ { 60, 300, 1 } });

    EXPECT_EQ (v.events(), (Events { { 299, 0x80, 67, 0 }, { 299, 0x80, 64, 0 } }));
    EXPECT_EQ (v.sounding.size(), 0);
}

TEST (RackAddedNotes, OlderNoteOffOfTheSameKeyLeavesANewSourceAlone)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 10, 0.5f, 67 } }, { sequencerNote (1, 10, 60) });
    v.endBlock();

    // Note 2, same key, starts at sample 0 and cuts note 1, whose note-off falls on sample 0 too.
    v.startBlock();
    v.start ({ { 2, 0, 0.5f, 64 } }, { sequencerNote (2, 0, 60) });
    v.endBlock ({ { 60, 0, 1 } });

    EXPECT_EQ (v.sounding.size(), 1);
    v.startBlock();
    v.endBlock ({ { 60, 100, 2 } });
    EXPECT_EQ (v.events(), (Events { { 99, 0x80, 64, 0 } }));
}

TEST (RackAddedNotes, SourceThatDoesNotSoundEndsAtItsOffsetPlusLength)
{
    const NoteEvent removed { 1, 100, false, 600, 0.8f, -1 };
    const NoteEvent silent { 2, 100, false, 600, 0.0f, 62 };

    for (const auto& source : { removed, silent })
    {
        Voices v;
        v.startBlock();
        v.start ({ { source.id, 100, 0.5f, 67 } }, { source });
        v.endBlock();
        ASSERT_EQ (v.sounding.size(), 1);

        v.startBlock();
        v.endBlock();
        EXPECT_EQ (v.events(), (Events { { 700 - blockSize, 0x80, 67, 0 } }));
        EXPECT_EQ (v.sounding.size(), 0);
    }
}

TEST (RackAddedNotes, NoteOffGoesOnTheChannelOfTheNoteOn)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 0, 0.5f, 64 } }, { sequencerNote (1, 0, 60) }, 3);
    v.endBlock();

    v.startBlock();
    v.start ({ { 2, 0, 0.5f, 70 } }, { sequencerNote (2, 0, 62) }, 5); // channel changed
    v.endBlock ({ { 60, 10, 1 } });

    EXPECT_EQ (v.events(), (Events { { 0, 0x94, 70, 64 }, { 9, 0x82, 64, 0 } }));
}

TEST (RackAddedNotes, NoteOffLandsBeforeASameSampleNoteOnOfItsKey)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 10, 0.5f, 67 } }, { sequencerNote (1, 10, 60) });
    v.endBlock();

    // Next block: a new voice on key 67 at sample 0, then the sequencer's own note-on of 67 (written
    // by the note output after the rack); the old voice's note-off falls on sample 0.
    v.startBlock();
    v.start ({ { 2, 0, 0.5f, 67 } }, { sequencerNote (2, 0, 60) });
    v.midiOut.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    v.endBlock ({ { 60, 0, 1 } });

    EXPECT_EQ (v.events(), (Events { { 0, 0x80, 67, 0 }, { 0, 0x90, 67, 64 }, { 0, 0x90, 67, 100 } }));
}

TEST (RackAddedNotes, NoteOffMovedAheadLeavesEveryOtherEventInPlaceInAFullBuffer)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 10, 0.5f, 67 } }, { sequencerNote (1, 10, 60) });
    v.endBlock();

    // A block far fuller than any usual one (about 45 KB of controller events around the clash),
    // with other keys and a later note-on of the key at the note-off's sample.
    v.startBlock();
    Events expected;

    const auto add = [&v, &expected] (int sample, int status, int key, int value)
    {
        v.midiOut.addEvent (juce::MidiMessage (status, key, value), sample);
        expected.push_back ({ sample, status, key, value });
    };

    for (int i = 0; i < 5000; ++i)
        add (i % 100, 0xb0, 1, i % 128);

    add (100, 0x90, 65, 90);
    add (100, 0xb0, 7, 1);
    expected.push_back ({ 100, 0x80, 67, 0 });
    add (100, 0x90, 67, 100);
    add (100, 0x90, 67, 101);
    add (101, 0xb0, 7, 2);

    std::stable_sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a[0] < b[0]; });
    v.endBlock ({ { 60, 101, 1 } }); // the voice ends one sample before its source, on sample 100

    EXPECT_EQ (v.events(), expected);
}

TEST (RackAddedNotes, NoteOffNeverPrecedesItsOwnNoteOn)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 0, 0.5f, 67 } }, { sequencerNote (1, 0, 60, 1) });
    v.endBlock ({ { 60, 0, 1 } }); // the source ends on its own first sample

    EXPECT_EQ (v.events(), (Events { { 0, 0x90, 67, 64 }, { 1, 0x80, 67, 0 } }));
}

TEST (RackAddedNotes, ListIsBoundedAndEmptiesAgain)
{
    Voices v;
    std::vector<FxNote> many;

    for (int i = 0; i < SoundingNotes::capacity + 50; ++i)
        many.push_back ({ 1, 0, 0.5f, i % 128 });

    v.startBlock();
    v.start (many, { sequencerNote (1, 0, 60) });
    EXPECT_EQ (v.sounding.size(), SoundingNotes::capacity);
    EXPECT_EQ (v.midiOut.getNumEvents(), SoundingNotes::capacity);
    v.endBlock ({ { 60, 100, 1 } });

    EXPECT_EQ (v.sounding.size(), 0);
}

TEST (RackAddedNotes, ClearForgetsWithoutNoteOffs)
{
    Voices v;
    v.startBlock();
    v.start ({ { 1, 0, 0.5f, 64 } }, { sequencerNote (1, 0, 60) });
    v.endBlock();

    v.sounding.clear();
    v.startBlock();
    v.endBlock ({ { 60, 10, 1 } });

    EXPECT_TRUE (v.events().empty());
}
TEST (RackAddedNotes, AllNotesOffReachesTheirChannelsUntilTheyAreForgotten)
{
    // Voices on channels 3 and 9 while the note output plays on channel 1; the voice on 3 ends in
    // the block that an all-notes-off would clear.
    const auto bit = [] (int channel) { return (juce::uint16) (1u << (channel - 1)); };
    Voices v;
    v.startBlock();
    v.start ({ { 1, 0, 0.5f, 64 } }, { sequencerNote (1, 0, 60) }, 3);
    v.start ({ { 2, 0, 0.5f, 65 } }, { sequencerNote (2, 0, 62) }, 9);
    v.endBlock ({ { 60, 100, 1 } });
    EXPECT_EQ (v.sounding.channels(), bit (3) | bit (9));

    v.startBlock();
    v.endBlock();
    EXPECT_EQ (v.sounding.channels(), bit (9));

    NoteOutputTracker tracker;
    v.startBlock();
    tracker.allNotesOff (v.midiOut, v.sounding.channels());
    std::map<int, int> noteOffsPerStatus;

    for (const auto& [sample, status, key, velocity] : v.events())
        ++noteOffsPerStatus[status];

    EXPECT_EQ (noteOffsPerStatus, (std::map<int, int> { { 0x80, 128 }, { 0x88, 128 } }));

    v.sounding.clear();
    EXPECT_EQ (v.sounding.channels(), 0);
}

TEST (RackAddedNotes, EveryVoiceEndsBehindTheNoteOutputsSlursAndRemovals)
{
    // A seeded run of slurred, repeated, removed and silent notes through the real note output,
    // each note with one voice a fifth up, as a harmonizer would add it. Every voice must end and
    // the list must empty once the notes stop.
    NoteOutputTracker tracker;
    Voices v;
    juce::Random random (4711);
    std::vector<NoteEvent> notes;
    std::vector<FxNote> added;
    std::vector<NoteOffEvent> noteOffs;
    noteOffs.reserve (NoteOutputTracker::capacity);
    std::array<int, 128> voicesOn {};
    int mostSounding = 0;

    for (int block = 0; block < 2400; ++block)
    {
        notes.clear();
        added.clear();
        v.startBlock();

        if (block < 2000 && block % 2 == 0)
        {
            const auto tie = random.nextBool();
            NoteEvent e { -1, random.nextInt (blockSize), tie, tie ? 1536 : random.nextInt (1200), 0.8f, 60 + 2 * random.nextInt (2) };
            notes.push_back (e);
            tracker.assignIds (notes);
            added.push_back ({ notes[0].id, notes[0].sampleOffset, 0.6f, notes[0].note + 7 });

            const auto fate = random.nextInt (10);
            if (fate == 0)
                notes[0].note = -1;       // removed by a later effect
            else if (fate == 1)
                notes[0].velocity = 0.0f; // silenced by a later effect
        }

        v.start (added, notes);
        tracker.emitNotes (v.midiOut, notes, false, 0, true, 46.0, blockSize);
        noteOffs.clear();
        tracker.collectDueNoteOffs (noteOffs, blockSize);
        v.endBlock (noteOffs);
        tracker.writeDueNoteOffs (v.midiOut);

        for (const auto& [sample, status, key, velocity] : v.events())
            if (key == 67 || key == 69)
                voicesOn[(size_t) key] += ((status & 0xf0) == 0x90 && velocity > 0) ? 1 : -1;

        mostSounding = juce::jmax (mostSounding, v.sounding.size());
    }

    EXPECT_EQ (v.sounding.size(), 0);
    EXPECT_EQ (voicesOn[67], 0);
    EXPECT_EQ (voicesOn[69], 0);
    EXPECT_LE (mostSounding, 16); // a chain of slurs holds one voice per tied note, no more
}
} // namespace
