#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MidiRecorder.h"
#include "engine/MidiTakeFile.h"
#include "engine/PhaseBlock.h"
#include "support/OtherThreadLock.h"
#include "support/ScratchFolder.h"

namespace
{
constexpr double barTicks = 3840.0;

/** A note of the fed output, at absolute samples; channel 1..16. */
struct ScriptNote
{
    long long start;
    long long length;
    int key;
    int channel = 1;
};

/** A channel message of a take, as comparable numbers. */
struct TakeEvent
{
    double tick;
    int status, data1, data2;
};

std::ostream& operator<< (std::ostream& os, const TakeEvent& e)
{
    return os << "{" << e.tick << ", 0x" << std::hex << e.status << std::dec << ", " << e.data1 << ", " << e.data2 << "}";
}

void sortEvents (std::vector<TakeEvent>& events)
{
    std::sort (events.begin(), events.end(), [] (const TakeEvent& a, const TakeEvent& b)
    {
        const auto ta = std::llround (a.tick * 1000.0), tb = std::llround (b.tick * 1000.0);
        return std::tie (ta, a.status, a.data1, a.data2) < std::tie (tb, b.status, b.data1, b.data2);
    });
}

std::vector<TakeEvent> channelEvents (const juce::MidiMessageSequence& take)
{
    std::vector<TakeEvent> events;

    for (const auto* holder : take)
    {
        const auto& m = holder->message;

        if (m.getRawDataSize() == 3 && ! m.isMetaEvent())
            events.push_back ({ m.getTimeStamp(), m.getRawData()[0], m.getRawData()[1], m.getRawData()[2] });
    }

    sortEvents (events);
    return events;
}

void expectSameEvents (const std::vector<TakeEvent>& actual, const std::vector<TakeEvent>& expected, double tolerance = 1.0e-6)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE ("event " + std::to_string (i));
        EXPECT_NEAR (actual[i].tick, expected[i].tick, tolerance) << expected[i];
        EXPECT_EQ (actual[i].status, expected[i].status) << expected[i];
        EXPECT_EQ (actual[i].data1, expected[i].data1) << expected[i];
        EXPECT_EQ (actual[i].data2, expected[i].data2) << expected[i];
    }
}

/** Every note-on of the take is followed, in time order, by a note-off of its key. */
void expectNoHangingNotes (const juce::MidiMessageSequence& take)
{
    std::map<std::pair<int, int>, int> open;

    for (const auto* holder : take)
    {
        const auto& m = holder->message;
        auto& count = open[{ m.getChannel(), m.getNoteNumber() }];

        if (m.isNoteOn())
            ++count;
        else if (m.isNoteOff() && count > 0)
            --count;
    }

    for (const auto& [key, count] : open)
        EXPECT_EQ (count, 0) << "channel " << key.first << " key " << key.second;
}

/** The take the recorder must make of a script: note-ons below the note-on end, other events
    below the event end, and notes still sounding at the end closed 10 ticks before it. */
std::vector<TakeEvent> expectedTake (const std::vector<ScriptNote>& notes,
                                     const std::function<double (long long)>& tickOf,
                                     int bars)
{
    const auto noteOnEnd = bars == 0 ? 127.9945 * barTicks : (bars - 1 + 0.9945) * barTicks;
    const auto eventEnd = bars == 0 ? 127.9999 * barTicks : (bars - 1 + 0.9997) * barTicks;
    std::vector<TakeEvent> events;

    for (const auto& n : notes)
    {
        const auto on = tickOf (n.start), off = tickOf (n.start + n.length);
        const auto channel = n.channel - 1;

        if (on < noteOnEnd)
            events.push_back ({ on, 0x90 | channel, n.key, 100 });

        if (off < eventEnd)
            events.push_back ({ off, 0x80 | channel, n.key, 64 });
        else if (on < noteOnEnd)
            events.push_back ({ std::max (std::floor (eventEnd) - 10.0, on + 0.05), 0x80 | channel, n.key, 0 });
    }

    sortEvents (events);
    return events;
}

/** Feeds the recorder the way the main engine does: one output buffer and one phase view per block. */
class RecorderDriver
{
public:
    RecorderDriver (double sampleRateToUse, int blockSizeToUse)
        : sampleRate (sampleRateToUse), blockSize (blockSizeToUse)
    {
        data.initialise();
        phases.prepare (blockSize);
        std::fill (phases.getWritePointer(), phases.getWritePointer() + blockSize, 0.5);
        recorder.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    }

    void setScript (const std::vector<ScriptNote>& notes)
    {
        script.clear();

        for (const auto& n : notes)
        {
            script.push_back ({ n.start, juce::MidiMessage::noteOn (n.channel, n.key, (juce::uint8) 100) });
            script.push_back ({ n.start + n.length, juce::MidiMessage::noteOff (n.channel, n.key, (juce::uint8) 64) });
        }

        std::stable_sort (script.begin(), script.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    }

    void setBpm (double newBpm)
    {
        bpm = newBpm;
        recorder.setBpm (bpm);
    }

    /** A transport start with the recorder armed for a number of bars. */
    void startArmed (int bars)
    {
        data.recordLength.store (bars);
        data.armed.store (true);
        recorder.startTake();
    }

    /** Plays samples [from, to) at the current tempo, the host at startPpq at sample from. */
    void play (long long from, long long to, double startPpq)
    {
        const auto samplesPerBeat = 60.0 / bpm * sampleRate;

        for (auto s = from; s < to; s += blockSize)
        {
            const auto n = (int) std::min<long long> (blockSize, to - s);
            juce::MidiBuffer out;

            auto it = std::lower_bound (script.begin(), script.end(), s, [] (const auto& e, long long x) { return e.sample < x; });

            for (; it != script.end() && it->sample < s + n; ++it)
                out.addEvent (it->message, (int) (it->sample - s));

            recorder.captureBlock (out, phases.getView (n), startPpq + (double) (s - from) / samplesPerBeat, n);
        }
    }

    double ticksPerSample() const { return 960.0 / (60.0 / bpm * sampleRate); }
    long long samplesPerBar() const { return (long long) std::llround (4.0 * 60.0 / bpm * sampleRate); }

    MidiRecData data;
    MidiRecorder recorder { 10.0, barTicks, data };
    double bpm = 10.0;

private:
    struct Timed
    {
        long long sample;
        juce::MidiMessage message;
    };

    double sampleRate;
    int blockSize;
    PhaseBlock phases;
    std::vector<Timed> script;
};

/** Notes at an even pace, each lasting 60 % of its slot, keys walking up from 60. */
std::vector<ScriptNote> evenNotes (long long spacing, long long until)
{
    std::vector<ScriptNote> notes;

    for (long long s = 0, i = 0; s < until; s += spacing, ++i)
        notes.push_back ({ s, spacing * 6 / 10, 60 + (int) (i % 13) });

    return notes;
}

//==============================================================================
struct TakeCase
{
    int bars;
    double bpm;
    double sampleRate;
    int blockSize;
    int notesPerBar;
};

class MidiRecorderTakeTest : public ::testing::TestWithParam<TakeCase> {};

// A take recorded for N bars holds exactly the notes fed before its end, at 960 ticks per
// quarter note, with their note-offs; notes still sounding at the end are closed.
TEST_P (MidiRecorderTakeTest, HoldsTheFedNotesAtTheirTicks)
{
    const auto c = GetParam();
    RecorderDriver d (c.sampleRate, c.blockSize);
    d.setBpm (c.bpm);

    const auto bar = d.samplesPerBar();
    const auto takeBars = c.bars == 0 ? 128 : c.bars;
    auto notes = evenNotes (bar / c.notesPerBar, (takeBars + 1) * bar);

    // Near the end of the last bar: one note sounding across the end (closed by the recorder)
    // and one starting too late for a note-on whose note-off still lands inside the take.
    const auto lastBar = (takeBars - 1) * bar;
    notes.push_back ({ lastBar + bar * 98 / 100, bar / 4, 40, 2 });
    notes.push_back ({ lastBar + bar * 996 / 1000, bar / 10000, 41, 3 });
    d.setScript (notes);

    d.startArmed (c.bars);
    d.play (0, (takeBars + 1) * bar, 0.0);

    // The take closed at its end; it is handed over by the next block.
    EXPECT_FALSE (d.recorder.isRecording());
    d.play (0, 1, 0.0);
    EXPECT_TRUE (d.data.takeReady.load());
    EXPECT_FALSE (d.data.armed.load());

    const auto take = d.recorder.copyPublishedTake();
    ASSERT_GT (take.getNumEvents(), 0);
    EXPECT_TRUE (take.getEventPointer (0)->message.isTempoMetaEvent());
    EXPECT_EQ (take.getEventPointer (0)->message.getTimeStamp(), 0.0);
    EXPECT_NEAR (take.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 60.0 / c.bpm, 1.0e-6);

    const auto tps = d.ticksPerSample();
    expectSameEvents (channelEvents (take), expectedTake (notes, [tps] (long long s) { return (double) s * tps; }, c.bars));
    expectNoHangingNotes (take);
}

INSTANTIATE_TEST_SUITE_P (Lengths,
                          MidiRecorderTakeTest,
                          ::testing::Values (TakeCase { 1, 120.0, 48000.0, 512, 16 },
                                             TakeCase { 2, 90.0, 44100.0, 441, 16 },
                                             TakeCase { 3, 173.5, 96000.0, 64, 12 },
                                             TakeCase { 0, 120.0, 48000.0, 4096, 4 })); // 0: 128 bars

TEST (MidiRecorder, TempoEventCarriesMicrosecondsPerQuarterBigEndian)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    d.startArmed (1);
    d.recorder.finishTake();

    const auto take = d.recorder.copyPublishedTake();
    const auto& tempo = take.getEventPointer (0)->message;
    ASSERT_EQ (tempo.getRawDataSize(), 6);
    const std::vector<int> bytes (tempo.getRawData(), tempo.getRawData() + 6);
    EXPECT_EQ (bytes, (std::vector<int> { 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 })); // 500000 us
}

// The main engine's stop path finishes a take before its end: the shorter take is published and
// the notes still sounding end where the recording stopped.
TEST (MidiRecorder, StopBeforeTheEndPublishesTheShorterTakeWithEveryNoteClosed)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    const auto bar = d.samplesPerBar();
    const std::vector<ScriptNote> notes { { 0, 1000, 60 }, { bar, bar, 62 }, { bar + 100, bar, 64, 5 }, { bar + 200, bar, 62 } };
    d.setScript (notes);

    d.startArmed (4);
    const auto stopAt = bar + bar / 2;
    d.play (0, stopAt, 0.0);
    d.recorder.finishTake();
    d.recorder.signalStopped();
    d.recorder.publishToValues();

    EXPECT_TRUE (d.data.takeReady.load());
    EXPECT_FALSE (d.data.armed.load());
    EXPECT_EQ ((int) d.data.takeValue.getValue(), 0);

    const auto take = d.recorder.copyPublishedTake();
    const auto tps = d.ticksPerSample();
    const auto end = (double) stopAt * tps;
    expectSameEvents (channelEvents (take), { { 0.0, 0x90, 60, 100 }, { 1000 * tps, 0x80, 60, 64 },
                                              { (double) bar * tps, 0x90, 62, 100 },
                                              { (double) (bar + 100) * tps, 0x94, 64, 100 },
                                              { (double) (bar + 200) * tps, 0x90, 62, 100 },
                                              { end, 0x80, 62, 0 }, { end, 0x80, 62, 0 }, { end, 0x84, 64, 0 } });
    expectNoHangingNotes (take);
}

// A tempo change converts the later blocks at the new tempo and leaves the ticks already recorded
// where they were; the take still ends after its bars, and keeps the tempo of its start.
TEST (MidiRecorder, TempoChangeKeepsTheTicksContinuous)
{
    RecorderDriver d (48000.0, 500);
    d.setBpm (120.0);
    const long long firstBar = 96000, secondBar = 192000; // a bar at 120 bpm, then at 60 bpm
    std::vector<ScriptNote> notes;

    for (long long s = 0; s < firstBar + 2 * secondBar; s += 12000)
        notes.push_back ({ s, 6000, 60 + (int) (s / 12000) % 12 });

    notes.push_back ({ 90000, 12000, 30 }); // across the change
    d.setScript (notes);

    d.startArmed (2);
    d.play (0, firstBar, 0.0);
    d.setBpm (60.0);
    d.play (firstBar, firstBar + 2 * secondBar, 4.0);
    d.play (0, 1, 0.0);

    const auto tickOf = [=] (long long s)
    {
        return s < firstBar ? (double) s * 0.04 : barTicks + (double) (s - firstBar) * 0.02;
    };

    const auto take = d.recorder.copyPublishedTake();
    EXPECT_NEAR (take.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 0.5, 1.0e-9);
    expectSameEvents (channelEvents (take), expectedTake (notes, tickOf, 2));
    expectNoHangingNotes (take);
}

// Starting at 2.5 quarters re-anchors the take to the host's beat fraction (tick 480 for the
// first sample); a host loop then keeps the take running on in time.
TEST (MidiRecorder, LoopedPlaybackFromBetweenBeatsRecordsOnInTime)
{
    RecorderDriver d (48000.0, 500);
    d.setBpm (120.0);
    const long long loop = 48000; // two beats, 2.5 .. 4.5
    d.setScript (evenNotes (3000, 5 * loop));

    d.startArmed (2);

    for (int pass = 0; pass < 5; ++pass)
        d.play (pass * loop, (pass + 1) * loop, 2.5);

    d.play (0, 1, 2.5);

    const auto tickOf = [] (long long s) { return 480.0 + (double) s * 0.04; };
    const auto take = d.recorder.copyPublishedTake();
    expectSameEvents (channelEvents (take), expectedTake (evenNotes (3000, 5 * loop), tickOf, 2));
    expectNoHangingNotes (take);
}

TEST (MidiRecorder, UnarmedStartOnlyRaisesTheTakeValue)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    d.setScript ({ { 0, 100, 60 } });
    d.startArmed (1);
    d.play (0, 1000, 0.0);
    d.recorder.finishTake();
    const auto before = channelEvents (d.recorder.copyPublishedTake());

    d.setScript ({ { 0, 100, 72 } });
    d.recorder.startTake();
    d.play (0, 1000, 0.0);
    d.recorder.publishToValues();

    EXPECT_FALSE (d.recorder.isRecording());
    EXPECT_TRUE (d.data.takeReady.load());
    EXPECT_EQ ((int) d.data.takeValue.getValue(), 1);
    expectSameEvents (channelEvents (d.recorder.copyPublishedTake()), before);

    d.recorder.signalStopped();
    d.recorder.publishToValues();
    EXPECT_EQ ((int) d.data.takeValue.getValue(), 0);
}

// While the drag-out holds the lock the audio thread neither waits nor swaps the take under it:
// the hand-over waits for a free lock, and the take stays armed until then.
TEST (MidiRecorder, HandOverWaitsWhileTheDragOutHoldsTheLock)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    const auto bar = d.samplesPerBar();
    d.setScript (evenNotes (bar / 4, 2 * bar));

    d.startArmed (1);
    {
        const OtherThreadLock dragOut (d.recorder.getLock());
        d.play (0, 2 * bar, 0.0);
        d.play (0, 10 * 512, 0.0);
        EXPECT_FALSE (d.data.takeReady.load());
        EXPECT_TRUE (d.data.armed.load());

        d.recorder.startTake(); // a restart meanwhile does not start a new take
        EXPECT_FALSE (d.recorder.isRecording());
    }

    d.play (0, 512, 0.0);
    EXPECT_TRUE (d.data.takeReady.load());
    EXPECT_FALSE (d.data.armed.load());
    EXPECT_EQ (channelEvents (d.recorder.copyPublishedTake()).size(), 8u);
}

// On the stop path no later block comes; the processor's timer completes the hand-over.
TEST (MidiRecorder, StopPathHandOverCompletesOnTheMessageThread)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    d.setScript ({ { 0, 100000, 60 } });
    d.startArmed (4);
    d.play (0, 5120, 0.0);
    {
        const OtherThreadLock dragOut (d.recorder.getLock());
        d.recorder.finishTake();
        d.recorder.signalStopped();
        EXPECT_FALSE (d.data.takeReady.load());
    }

    d.recorder.publishToValues();
    EXPECT_TRUE (d.data.takeReady.load());
    EXPECT_FALSE (d.data.armed.load());
    EXPECT_EQ ((int) d.data.takeValue.getValue(), 0);
    expectSameEvents (channelEvents (d.recorder.copyPublishedTake()), { { 0.0, 0x90, 60, 100 }, { 5120 * 0.04, 0x80, 60, 0 } });
}

// Beyond its fixed capacity the take refuses events, but always keeps room to close its notes.
TEST (MidiRecorder, FullTakeRefusesEventsButClosesEveryNote)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    std::vector<ScriptNote> notes;

    for (int k = 0; k < 50; ++k)
        notes.push_back ({ 0, 1000000000, k, 2 }); // never end within the take

    for (long long s = 1; s < 800 * 512; s += 4)
        notes.push_back ({ s, 2, 60 + (int) (s % 24) });

    ASSERT_GT (2 * notes.size(), (size_t) MidiRecorder::maxEvents);
    d.setScript (notes);

    d.startArmed (0);
    d.play (0, 800 * 512, 0.0);
    d.recorder.finishTake();

    const auto take = d.recorder.copyPublishedTake();
    EXPECT_EQ (take.getNumEvents(), MidiRecorder::maxEvents + 1); // and the tempo event
    expectNoHangingNotes (take);
}

//==============================================================================
class MidiTakeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d.setBpm (120.0);
        d.setScript ({ { 0, 6000, 60 }, { 6000, 6000, 64, 10 }, { 90000, 20000, 67 }, { 100000, 1000, 72 } });
        d.startArmed (1);
        d.play (0, 2 * d.samplesPerBar(), 0.0);
        d.play (0, 1, 0.0);
        take = d.recorder.copyPublishedTake();
        ASSERT_TRUE (MidiTakeFile::write (take, file));
    }

    /** The take's channel messages at whole ticks, as the file stores them. */
    std::vector<TakeEvent> roundedTake() const
    {
        auto events = channelEvents (take);

        for (auto& e : events)
            e.tick = std::round (e.tick);

        return events;
    }

    RecorderDriver d { 48000.0, 512 };
    juce::MidiMessageSequence take;
    ScratchFolder scratch;
    juce::File file = scratch.getFolder().getChildFile ("file.mid");
};

TEST_F (MidiTakeFileTest, ReadsBackInJuceWithTheSameEvents)
{
    juce::FileInputStream in (file);
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (in));
    EXPECT_EQ (read.getTimeFormat(), 960);
    ASSERT_EQ (read.getNumTracks(), 1);

    // The tempo first; the name follows every event of tick 0 (here the first note-on).
    const auto& track = *read.getTrack (0);
    ASSERT_GE (track.getNumEvents(), 3);
    EXPECT_TRUE (track.getEventPointer (0)->message.isTempoMetaEvent());
    EXPECT_TRUE (track.getEventPointer (1)->message.isNoteOn());
    const auto& name = track.getEventPointer (2)->message;
    ASSERT_TRUE (name.isTextMetaEvent());
    EXPECT_EQ (name.getMetaEventType(), 3);
    EXPECT_EQ (name.getTextFromTextMetaEvent(), "MidiRec");
    EXPECT_EQ (name.getTimeStamp(), 0.0);

    const auto events = roundedTake();
    EXPECT_EQ (events.size(), 6u);
    expectSameEvents (channelEvents (track), events, 0.0);
}

TEST_F (MidiTakeFileTest, ReplacesAnOldFile)
{
    ASSERT_TRUE (MidiTakeFile::write ({}, file));
    juce::FileInputStream in (file);
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (in));
    EXPECT_EQ (read.getTrack (0)->getNumEvents(), 2); // the name and the end of the track
}

// An independent reader: midicsv prints the file's events as text.
TEST_F (MidiTakeFileTest, ReadsBackInMidicsv)
{
    if (! juce::File ("/usr/bin/midicsv").existsAsFile())
        GTEST_SKIP() << "midicsv is not installed";

    juce::ChildProcess proc;
    ASSERT_TRUE (proc.start (juce::StringArray { "/usr/bin/midicsv", file.getFullPathName() }));
    const auto lines = juce::StringArray::fromLines (proc.readAllProcessOutput());
    EXPECT_EQ (proc.getExitCode(), 0u);

    EXPECT_TRUE (lines.contains ("0, 0, Header, 1, 1, 960"));
    EXPECT_EQ (lines.indexOf ("1, 0, Tempo, 500000"), lines.indexOf ("1, 0, Start_track") + 1);
    EXPECT_EQ (lines.indexOf ("1, 0, Title_t, \"MidiRec\""), lines.indexOf ("1, 0, Start_track") + 3);

    std::vector<TakeEvent> events;

    for (const auto& line : lines)
    {
        auto f = juce::StringArray::fromTokens (line, ",", "\"");
        f.trim();

        if (f.size() == 6 && (f[2] == "Note_on_c" || f[2] == "Note_off_c"))
            events.push_back ({ f[1].getDoubleValue(), (f[2] == "Note_on_c" ? 0x90 : 0x80) | f[3].getIntValue(),
                                f[4].getIntValue(), f[5].getIntValue() });
    }

    sortEvents (events);
    expectSameEvents (events, roundedTake(), 0.0);
}
} // namespace

//==============================================================================
// The take storage exists only while recording can happen: made as the recorder is armed, kept
// through the take, handed to the published take, and freed once nothing can record into it.
TEST (MidiRecorderStorage, IsMadeWhenArmedAndFreedWhenNothingCanRecord)
{
    RecorderDriver d (48000.0, 512);
    d.setBpm (120.0);
    d.recorder.publishToValues();
    EXPECT_EQ (d.recorder.getStorageBytes(), 0u) << "an idle recorder holds no take storage";

    d.data.armed.store (true);
    const auto oneTake = d.recorder.getStorageBytes();
    EXPECT_GT (oneTake, 0u);
    d.recorder.publishToValues();
    EXPECT_EQ (d.recorder.getStorageBytes(), oneTake) << "armed: kept";

    d.data.armed.exchange (false);
    d.recorder.publishToValues();
    EXPECT_EQ (d.recorder.getStorageBytes(), 0u) << "disarmed before any take";

    // A take: its storage becomes the published take's and stays until the next take starts.
    d.setScript ({ { 0, 1000, 60 } });
    d.startArmed (1);
    d.play (0, d.samplesPerBar() + 1024, 0.0);
    d.recorder.finishTake();
    d.recorder.publishToValues();
    ASSERT_TRUE (d.data.takeReady.load());
    EXPECT_EQ (d.recorder.getStorageBytes(), oneTake) << "the published take only";
    EXPECT_EQ (channelEvents (d.recorder.copyPublishedTake()).size(), 2u);

    d.data.armed.store (true);
    d.recorder.startTake(); // clears the published take
    d.data.armed.exchange (false);
    d.recorder.finishTake(); // a take disarmed before its end is dropped
    d.recorder.publishToValues();
    EXPECT_EQ (d.recorder.getStorageBytes(), 0u);
}

// Arming from the message thread just before a transport start: the first block of the take
// already has its storage, so no note is lost.
TEST (MidiRecorderStorage, ATakeArmedJustBeforeTheStartKeepsItsFirstNotes)
{
    RecorderDriver d (48000.0, 64);
    d.setBpm (120.0);
    d.setScript ({ { 0, 100, 60 }, { 10, 100, 61 }, { 63, 100, 62 } });
    d.startArmed (1);
    d.play (0, d.samplesPerBar() + 1024, 0.0);
    d.recorder.finishTake();
    d.recorder.publishToValues();

    const auto events = channelEvents (d.recorder.copyPublishedTake());
    ASSERT_EQ (events.size(), 6u);
    EXPECT_EQ (events[0].data1, 60);
    EXPECT_EQ (events[1].data1, 61);
}
