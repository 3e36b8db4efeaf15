#include <vector>

#include <gtest/gtest.h>

#include "engine/NoteOutputTracker.h"

namespace
{
constexpr double samplesPerTick = 49.99; // 120 bpm at 48 kHz: minimum note 50, a sixteenth 5998
constexpr int sixteenth = (int) (samplesPerTick * 120.0);

struct Event
{
    long long sample; // absolute
    int status;
    int note;
    int velocity;

    bool operator== (const Event& o) const
    {
        return sample == o.sample && status == o.status && note == o.note && velocity == o.velocity;
    }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "{" << e.sample << ", 0x" << std::hex << e.status << std::dec << ", " << e.note << ", " << e.velocity << "}";
}

/** A note (or a rest, note -1) at an absolute sample. */
struct TimedNote
{
    long long at;
    int note;
    int length;
    bool tie = false;
    float velocity = 0.8f;
};

struct Trigger
{
    bool on = false;
    int mode = 0;
    bool running = false;
};

/** Plays timed notes through a tracker the way the main engine does, block by block. */
class Player
{
public:
    explicit Player (int blockSizeToUse) : blockSize (blockSizeToUse)
    {
        midiOut.ensureSize (NoteOutputTracker::maxMidiBytesPerBlock (100));
        noteOffs.reserve (NoteOutputTracker::capacity);
        list.reserve (100);
    }

    void setChannel (int c) { tracker.setMidiChannel (c); }

    std::vector<Event> play (const std::vector<TimedNote>& notes, long long total, Trigger trigger = {})
    {
        std::vector<Event> out;
        for (long long start = 0; start < total; start += blockSize)
            runBlock (notes, start, (int) std::min<long long> (blockSize, total - start), trigger, out);
        return out;
    }

    void runBlock (const std::vector<TimedNote>& notes, long long start, int n, Trigger trigger, std::vector<Event>& out)
    {
        list.clear();
        for (const auto& t : notes)
            if (t.at >= start && t.at < start + n)
                list.push_back (t.note < 0 ? NoteEvent {} : NoteEvent { -1, (int) (t.at - start), t.tie, t.length, t.velocity, t.note });

        midiOut.clear();
        tracker.assignIds (list);
        tracker.emitNotes (midiOut, list, trigger.on, trigger.mode, trigger.running, samplesPerTick, n);
        noteOffs.clear();
        tracker.collectDueNoteOffs (noteOffs, n);
        tracker.writeDueNoteOffs (midiOut);
        append (midiOut, start, out);
    }

    static void append (const juce::MidiBuffer& buffer, long long start, std::vector<Event>& out)
    {
        for (const auto m : buffer)
        {
            const auto* d = m.data;
            out.push_back ({ start + m.samplePosition, d[0], d[1], d[2] });
        }
    }

    NoteOutputTracker tracker;
    std::vector<NoteOffEvent> noteOffs;

private:
    int blockSize;
    juce::MidiBuffer midiOut;
    std::vector<NoteEvent> list;
};

Event on (long long at, int note, int velocity = 102, int channel = 1) { return { at, 0x90 | (channel - 1), note, velocity }; }
Event off (long long at, int note, int channel = 1) { return { at, 0x80 | (channel - 1), note, 0 }; }
} // namespace

TEST (NoteOutputTracker, NoteOffFallsDueInTheBlockWhereTheCountEnds)
{
    Player player (512);
    const auto events = player.play ({ { 100, 60, 6000 } }, 512 * 14);

    // remaining 6095 from the first block start; due in block 11 at sample 462 (r - 1).
    EXPECT_EQ (events, (std::vector<Event> { on (100, 60), off (11 * 512 + 462, 60) }));
}

TEST (NoteOutputTracker, ShortNoteLastsTheMinimumLength)
{
    Player player (512);
    const auto events = player.play ({ { 200, 60, 10 } }, 1024);
    EXPECT_EQ (events, (std::vector<Event> { on (200, 60), off (200 + 50 - 1, 60) }));
}

TEST (NoteOutputTracker, NewNoteCutsTheSoundingNoteNineSamplesBefore)
{
    Player player (512);
    const auto events = player.play ({ { 10, 60, 20000 }, { 512 + 300, 62, 100 } }, 2048);
    EXPECT_EQ (events, (std::vector<Event> { on (10, 60), off (512 + 291, 60), on (512 + 300, 62), off (512 + 300 + 94, 62) }));
}

// Tied to block boundaries: a new note in the first 9 samples of a block cannot cut the
// previous note in the block already written, so the cut lands on the block's first sample.
TEST (NoteOutputTracker, CutNearTheBlockStartLandsOnSampleZero)
{
    Player player (512);
    const auto events = player.play ({ { 10, 60, 20000 }, { 512 + 5, 62, 100 } }, 1024);
    EXPECT_EQ (events[1], off (512, 60));
    EXPECT_EQ (events[2], on (512 + 5, 62));
}

TEST (NoteOutputTracker, SameSampleNoteOffOfTheSameKeyGoesBeforeTheNoteOn)
{
    Player player (512);
    const auto events = player.play ({ { 10, 60, 20000 }, { 512, 60, 100 } }, 1024);

    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[1], off (512, 60));
    EXPECT_EQ (events[2], on (512, 60));
    EXPECT_EQ (events[3], off (512 + 94, 60));
    EXPECT_EQ (player.tracker.getNumPending(), 0);
    ASSERT_EQ (player.noteOffs.size(), 2u); // the rack still learns of the early note-off
    EXPECT_EQ (player.noteOffs[0].sampleOffset, 0);
    EXPECT_EQ (player.noteOffs[0].sourceId, 1);
}

TEST (NoteOutputTracker, SlurIntoTheSameKeySendsOneNoteOn)
{
    Player player (512);
    const auto events = player.play ({ { 100, 60, 7500, true }, { 6100, 60, 3000 } }, 512 * 20);

    // The held note now ends where the new note would have: 6100 + 3000 - 5.
    EXPECT_EQ (events, (std::vector<Event> { on (100, 60), off (6100 + 3000 - 6, 60) }));
}

TEST (NoteOutputTracker, SlurIntoAnotherKeyOverlapsAQuarterOfTheNewNote)
{
    Player player (512);
    const auto events = player.play ({ { 100, 60, 7500, true }, { 6100, 62, 1000 } }, 512 * 20);
    EXPECT_EQ (events, (std::vector<Event> { on (100, 60), on (6100, 62), off (6100 + 250 - 1, 60), off (6100 + 994, 62) }));
}

// The held note's new end counts from the note that continues it, not from the block start: a
// note late in its block (offset 400 of 512) must not find its slur already ended before it.
struct LateSlurCase
{
    int nextNote;
    int nextLength;
    std::vector<Event> expected;
};

class SlurIntoANoteLateInItsBlock : public ::testing::TestWithParam<LateSlurCase>
{
};

TEST_P (SlurIntoANoteLateInItsBlock, EndsAfterThatNoteBegins)
{
    const auto& c = GetParam();
    Player player (512);
    const auto events = player.play ({ { 100, 60, 7500, true }, { 6 * 512 + 400, c.nextNote, c.nextLength } }, 512 * 20);
    EXPECT_EQ (events, c.expected);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          SlurIntoANoteLateInItsBlock,
                          ::testing::Values (// same key, length 300 < 400: held on to 300 - 5 after the note
                                             LateSlurCase { 60, 300, { on (100, 60), off (3072 + 400 + 295 - 1, 60) } },
                                             // another key, a quarter of 1000 < 400: overlaps it by 250
                                             LateSlurCase { 62, 1000, { on (100, 60), on (3072 + 400, 62), off (3072 + 400 + 250 - 1, 60),
                                                                        off (3072 + 400 + 994, 62) } }));

struct RestCase
{
    Trigger trigger;
    bool stretched;
};

class TiedNoteOverRest : public ::testing::TestWithParam<RestCase>
{
};

TEST_P (TiedNoteOverRest, StretchesByOneSixteenthOnlyWhileTheSequenceRuns)
{
    const auto c = GetParam();
    Player player (512);
    const auto events = player.play ({ { 100, 60, 7500, true }, { 6100, -1, 0 } }, 512 * 40, c.trigger);

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[1], off (100 + 7495 - 1 + (c.stretched ? sixteenth : 0), 60));
}

INSTANTIATE_TEST_SUITE_P (Table,
                          TiedNoteOverRest,
                          ::testing::Values (RestCase { { false, 0, false }, true },  // trigger off
                                             RestCase { { true, 0, true }, true },    // toggle mode, running
                                             RestCase { { true, 1, true }, true },    // gate mode, running
                                             RestCase { { true, 0, false }, false },  // toggle mode, stopped
                                             RestCase { { true, 2, true }, false })); // retrigger mode

TEST (NoteOutputTracker, ARestInABlockLongerThanASixteenthStretchesByTheWholeBlock)
{
    Player player (8192);
    const auto events = player.play ({ { 100, 60, 7500, true }, { 200, -1, 0 } }, 8192 * 4);

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[1], off (100 + 7495 - 1 + 8192, 60));
}

// A slur held while the sequence runs reaches the next sounding note even when no rest came
// between them (several steps in one block, or no block without a step between two steps), and
// then overlaps a quarter of it. Where the sequence does not run, it ends with its own length.
struct SlurWithoutRestCase
{
    Trigger trigger;
    std::vector<Event> expected;
};

class SlurWithoutARestBetween : public ::testing::TestWithParam<SlurWithoutRestCase>
{
};

TEST_P (SlurWithoutARestBetween, ReachesTheNextNoteWhileTheSequenceRuns)
{
    Player player (8192);
    const auto events = player.play ({ { 100, 60, 1000, true }, { 3000, 62, 4000 } }, 8192 * 2, GetParam().trigger);
    EXPECT_EQ (events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          SlurWithoutARestBetween,
                          ::testing::Values (SlurWithoutRestCase { { false, 0, false }, { on (100, 60), on (3000, 62), off (3000 + 1000 - 1, 60), off (3000 + 3994, 62) } },
                                             SlurWithoutRestCase { { true, 2, true }, { on (100, 60), off (100 + 994, 60), on (3000, 62), off (3000 + 3994, 62) } }));

TEST (NoteOutputTracker, ATieStretchedOverEndlessRestsStopsGrowingBeforeTheCountOverflows)
{
    NoteOutputTracker tracker;
    juce::MidiBuffer midiOut;
    const std::vector<NoteEvent> tied { { -1, 0, true, 1000, 0.8f, 60 } };
    tracker.emitNotes (midiOut, tied, false, 0, false, samplesPerTick, 32);

    // A very slow clock makes each rest worth about 1.2e8 samples: a few dozen would overflow.
    const std::vector<NoteEvent> rests (100);
    tracker.emitNotes (midiOut, rests, false, 0, false, 1.0e6, 32);

    ASSERT_EQ (tracker.getNumPending(), 1);
    EXPECT_EQ (tracker.getPending (0).remaining, NoteOutputTracker::maxStretchedRemaining);

    std::vector<NoteOffEvent> noteOffs;
    noteOffs.reserve (NoteOutputTracker::capacity);
    tracker.collectDueNoteOffs (noteOffs, 32);
    EXPECT_TRUE (noteOffs.empty());
    EXPECT_EQ (tracker.getNumPending(), 1);
}

struct VelocityCase
{
    float velocity;
    int byte; // 0 = no note-on at all
};

class NoteOnVelocity : public ::testing::TestWithParam<VelocityCase>
{
};

TEST_P (NoteOnVelocity, RoundsToEvenAndNeverSendsZero)
{
    const auto c = GetParam();
    Player player (512);
    const auto events = player.play ({ { 0, 60, 100, false, c.velocity } }, 512);

    if (c.byte == 0)
    {
        EXPECT_TRUE (events.empty());
        return;
    }

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].velocity, c.byte);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          NoteOnVelocity,
                          ::testing::Values (VelocityCase { 1.0f, 127 },
                                             VelocityCase { 0.5f, 64 },   // 63.5 rounds to the even 64
                                             VelocityCase { 0.003f, 1 },  // 0.381 would round to a note-off
                                             VelocityCase { 1.5f, 127 },
                                             VelocityCase { 0.0f, 0 },
                                             VelocityCase { -0.2f, 0 }));

struct ChannelCase
{
    int channel;
    int status;
};

class OutputChannel : public ::testing::TestWithParam<ChannelCase>
{
};

TEST_P (OutputChannel, IsClampedIntoOneToSixteen)
{
    const auto c = GetParam();
    Player player (512);
    player.setChannel (c.channel);
    const auto events = player.play ({ { 0, 60, 100 } }, 512);

    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].status, 0x90 | c.status);
    EXPECT_EQ (events[1].status, 0x80 | c.status);
}

INSTANTIATE_TEST_SUITE_P (Table,
                          OutputChannel,
                          ::testing::Values (ChannelCase { 1, 0 }, ChannelCase { 16, 15 }, ChannelCase { 5, 4 },
                                             ChannelCase { 0, 0 }, ChannelCase { -3, 0 }, ChannelCase { 17, 15 }));

TEST (NoteOutputTracker, NoteOffGoesToTheChannelOfItsNoteOn)
{
    Player player (512);
    player.setChannel (3);
    std::vector<Event> events;
    const std::vector<TimedNote> notes { { 100, 60, 1000 } };
    player.runBlock (notes, 0, 512, {}, events);
    player.setChannel (7);
    player.runBlock (notes, 512, 512, {}, events);
    player.runBlock (notes, 1024, 512, {}, events);

    EXPECT_EQ (events, (std::vector<Event> { on (100, 60, 102, 3), off (100 + 994, 60, 3) }));
}

TEST (NoteOutputTracker, AllNotesOffReachesEveryChannelWithPendingNotes)
{
    Player player (512);
    player.setChannel (3);
    std::vector<Event> ignored;
    player.runBlock ({ { 100, 60, 100000 } }, 0, 512, {}, ignored);
    player.setChannel (7);

    juce::MidiBuffer buffer;
    player.tracker.allNotesOff (buffer);
    std::vector<Event> events;
    Player::append (buffer, 0, events);

    ASSERT_EQ (events.size(), 256u);
    for (int k = 0; k < 128; ++k)
    {
        EXPECT_EQ (events[(size_t) k], off (0, k, 3));
        EXPECT_EQ (events[(size_t) k + 128], off (0, k, 7));
    }
    EXPECT_EQ (player.tracker.getNumPending(), 1); // left for the stop path to clear

    player.tracker.reset();
    buffer.clear();
    player.tracker.allNotesOff (buffer);
    EXPECT_EQ (buffer.getNumEvents(), 128);
}

TEST (NoteOutputTracker, IdsRunOneTo4097ThenRestartAtZero)
{
    NoteOutputTracker tracker;
    std::vector<NoteEvent> list (4099);
    tracker.assignIds (list);

    EXPECT_EQ (list[0].id, 1);
    EXPECT_EQ (list[4096].id, 4097);
    EXPECT_EQ (list[4097].id, 0);
    EXPECT_EQ (list[4098].id, 1);

    tracker.reset();
    std::vector<NoteEvent> one (1);
    tracker.assignIds (one);
    EXPECT_EQ (one[0].id, 1);
}

TEST (NoteOutputTracker, PendingNotesAreBoundedAndAllEnd)
{
    // Slurs into ever new keys keep every earlier note sounding: beyond the fixed capacity
    // further notes are dropped rather than sent without a note-off.
    std::vector<TimedNote> notes;
    for (int i = 0; i < 70; ++i)
        notes.push_back ({ i * 7, i, 100000, true });

    Player player (512);
    const auto events = player.play (notes, 512 * 300);

    int ons = 0, offs = 0;
    for (const auto& e : events)
        (e.status & 0xf0) == 0x90 ? ++ons : ++offs;

    EXPECT_EQ (ons, NoteOutputTracker::capacity);
    EXPECT_EQ (offs, NoteOutputTracker::capacity);
    EXPECT_EQ (player.tracker.getNumPending(), 0);
}

// The same notes played in different block sizes must give the same events at the same
// absolute samples. Every note here starts at least 9 samples into its block in all sizes,
// which keeps clear of the one rule tied to block boundaries (a cut within a block's first
// samples lands on sample 0).
class NoteOutputBlockSize : public ::testing::TestWithParam<int>
{
};

TEST_P (NoteOutputBlockSize, EventsMatchAcrossBlockSizes)
{
    const std::vector<TimedNote> notes {
        { 1010, 60, 10000 },
        { 7030, 62, 9000, true },
        { 13020, 62, 4000 },        // slurred into: no note-on
        { 20020, 64, 7500, true },
        { 26015, -1, 0 },           // rest: the tied 64 is stretched
        { 30015, 65, 2000, true },  // and then overlapped by a quarter of 65
        { 40015, 67, 20 },          // minimum length
        { 40215, 67, 1000 },
    };

    for (const auto& t : notes)
        for (const auto size : { 32, 512, 1000, 4096 })
            ASSERT_GE (t.at % size, 9) << t.at << " in blocks of " << size;

    const auto expected = std::vector<Event> {
        on (1010, 60), off (7021, 60), on (7030, 62), off (17014, 62), on (20020, 64),
        on (30015, 65), off (30514, 64), off (32009, 65), on (40015, 67), off (40064, 67),
        on (40215, 67), off (41209, 67)
    };

    Player player (GetParam());
    EXPECT_EQ (player.play (notes, 45000), expected);
}

INSTANTIATE_TEST_SUITE_P (Sizes, NoteOutputBlockSize, ::testing::Values (32, 512, 1000, 4096));
