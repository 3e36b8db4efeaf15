#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/Kovastrata2_freeAudioProcessor.h"
#include "engine/MidiTakeFile.h"
#include "harness/HostHarness.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"

// The recorder checked end to end: the plug-in plays in a headless host, and the take it records
// must hold what the host received, at 960 ticks per quarter note, ended as the take's length,
// a stop or the transport says, and it must survive the trip through a standard MIDI file.
namespace
{
constexpr double ticksPerQuarter = 960.0;
constexpr double barTicks = 3840.0;

/** A channel message as comparable numbers. */
struct TakeEvent
{
    double tick;
    int status, data1, data2;
};

std::ostream& operator<< (std::ostream& os, const TakeEvent& e)
{
    return os << "{" << e.tick << ", 0x" << std::hex << e.status << std::dec << ", " << e.data1 << ", " << e.data2 << "}";
}

TakeEvent toTakeEvent (const juce::MidiMessage& m, double tick)
{
    const auto* raw = m.getRawData();
    return { tick, raw[0], m.getRawDataSize() > 1 ? raw[1] : 0, m.getRawDataSize() > 2 ? raw[2] : 0 };
}

bool isChannelMessage (const juce::MidiMessage& m)
{
    return m.getRawDataSize() > 0 && m.getRawData()[0] >= 0x80 && m.getRawData()[0] < 0xf0;
}

bool isNoteOn (const TakeEvent& e) { return (e.status & 0xf0) == 0x90 && e.data2 > 0; }
bool isNoteOff (const TakeEvent& e) { return (e.status & 0xf0) == 0x80 || ((e.status & 0xf0) == 0x90 && e.data2 == 0); }
int slotOf (const TakeEvent& e) { return (e.status & 0x0f) * 128 + e.data1; }

/** Time order; events of one tick by their bytes, so that two lists of the same events compare equal. */
void sortEvents (std::vector<TakeEvent>& events)
{
    std::stable_sort (events.begin(), events.end(), [] (const TakeEvent& a, const TakeEvent& b)
    {
        const auto ta = std::llround (a.tick * 1000.0), tb = std::llround (b.tick * 1000.0);
        return std::tie (ta, a.status, a.data1, a.data2) < std::tie (tb, b.status, b.data1, b.data2);
    });
}

std::vector<TakeEvent> channelEvents (const juce::MidiMessageSequence& sequence)
{
    std::vector<TakeEvent> events;

    for (const auto* holder : sequence)
        if (isChannelMessage (holder->message))
            events.push_back (toTakeEvent (holder->message, holder->message.getTimeStamp()));

    sortEvents (events);
    return events;
}

/** The take as a file stores it: at whole ticks, rounded as juce::MidiFile rounds. */
std::vector<TakeEvent> atWholeTicks (std::vector<TakeEvent> events)
{
    for (auto& e : events)
        e.tick = (double) juce::roundToInt (e.tick);

    sortEvents (events);
    return events;
}

/** Reports the first event where the lists part, which is where a fault shows. */
void expectSameEvents (const std::vector<TakeEvent>& actual, const std::vector<TakeEvent>& expected, double tolerance)
{
    for (size_t i = 0; i < std::max (actual.size(), expected.size()); ++i)
    {
        if (i >= actual.size() || i >= expected.size())
        {
            ADD_FAILURE() << actual.size() << " events where " << expected.size() << " were expected; event " << i << " is "
                          << (i < actual.size() ? actual[i] : expected[i]) << (i < actual.size() ? " (extra)" : " (missing)");
            return;
        }

        const auto& a = actual[i];
        const auto& e = expected[i];

        if (std::abs (a.tick - e.tick) > tolerance || a.status != e.status || a.data1 != e.data1 || a.data2 != e.data2)
        {
            ADD_FAILURE() << "event " << i << " of " << expected.size() << " is " << a << ", expected " << e;
            return;
        }
    }
}

/** In time order every note-on meets a note-off of its channel and key. */
void expectNoHangingNotes (const std::vector<TakeEvent>& events)
{
    std::map<int, int> open;

    for (const auto& e : events)
    {
        if (isNoteOn (e))
            ++open[slotOf (e)];
        else if (isNoteOff (e) && open[slotOf (e)] > 0)
            --open[slotOf (e)];
    }

    for (const auto& [slot, count] : open)
        EXPECT_EQ (count, 0) << "channel " << slot / 128 + 1 << " key " << slot % 128 << " never ends";
}

int countNoteOns (const std::vector<TakeEvent>& events)
{
    return (int) std::count_if (events.begin(), events.end(), isNoteOn);
}

/** What a take of the given length must hold of the sent events (in the order sent): note-ons
    below the note-on end, everything else below the event end; the first event at or past the
    event end ends the take, and the notes still sounding then end 10 ticks before the event end
    (but after their note-on). A take that a stop ends closes its sounding notes where the
    transport stopped. */
std::vector<TakeEvent> expectedTake (const std::vector<TakeEvent>& sent, int bars, double stopTick)
{
    const auto full = bars == 0;
    const auto noteOnEnd = full ? 127.9945 * barTicks : (bars - 1 + 0.9945) * barTicks;
    const auto eventEnd = full ? 127.9999 * barTicks : (bars - 1 + 0.9997) * barTicks;
    const auto completeClose = std::floor (eventEnd) - 10.0;
    auto closeTick = std::min (completeClose, stopTick);

    std::vector<TakeEvent> take;
    std::map<int, std::vector<double>> open; // note-on ticks per channel and key

    for (const auto& e : sent)
    {
        if (e.tick >= eventEnd)
        {
            closeTick = completeClose;
            break;
        }

        if (isNoteOn (e))
        {
            if (e.tick >= noteOnEnd)
                continue;

            open[slotOf (e)].push_back (e.tick);
        }
        else if (isNoteOff (e) && ! open[slotOf (e)].empty())
        {
            open[slotOf (e)].erase (open[slotOf (e)].begin());
        }

        take.push_back (e);
    }

    for (const auto& [slot, onTicks] : open)
        for (size_t i = 0; i < onTicks.size(); ++i)
            take.push_back ({ std::max (closeTick, onTicks.back() + 0.05), 0x80 | slot / 128, slot % 128, 0 });

    sortEvents (take);
    return take;
}

//==============================================================================
/** The plug-in in a headless host, playing blocks as a DAW does, with the recorder's settings and
    signals at hand. It keeps every channel message the plug-in sent while the transport played,
    at the tick a take must give it: the beats played since the transport start, 960 ticks to the
    quarter note, counted from the host's beat fraction when the start lies between beats. */
class RecordingSession
{
public:
    RecordingSession (double sampleRate, int preparedBlockSize, int blockSizeToUse)
        : host (sampleRate, preparedBlockSize), blockSize (blockSizeToUse)
    {
        // Every cell its own key, so that the notes of successive steps never merge into one.
        for (int cell = 1; cell <= 7; ++cell)
            set (("hexa_pitch" + std::to_string (cell)).c_str(), (float) (cell * 2 - 1));
    }

    void set (const char* id, float value)
    {
        processor.setParameterByIndex (processor.getParameterTable().indexOf (id), value);
    }

    /** The record button, with the take's length in bars; one stopped block follows, as a host
        that idles before the transport starts plays it. */
    void arm (int bars)
    {
        set ("record_leng", (float) bars);
        data.armed.store (true);
        stop (1);
    }

    void start (double ppq, double bpm)
    {
        host.transport.playing = true;
        host.transport.ppqPosition = ppq;
        host.transport.bpm = bpm;

        const auto fraction = ppq - std::floor (ppq);
        tick = fraction > 0.1 && fraction < 0.9 ? std::nearbyint (fraction * samplesPerBeat()) * ticksPerSample() : 0.0;
    }

    /** Plays at the current tempo for the given number of quarter notes, in whole blocks. */
    void play (double quarters)
    {
        for (auto remaining = (long long) std::ceil (quarters * samplesPerBeat()); remaining > 0; remaining -= blockSize)
            playBlock ((int) std::min<long long> (blockSize, remaining));
    }

    void stop (int numBlocks)
    {
        host.transport.playing = false;

        for (int i = 0; i < numBlocks; ++i)
            host.processBlock (blockSize);
    }

    /** The processor's message-thread hand-over timer. */
    void runTimer() { processor.timerCallback (Kovastrata2_freeAudioProcessor::handOverTimer); }

    double samplesPerBeat() const { return 60.0 / host.transport.bpm * host.getSampleRate(); }
    double ticksPerSample() const { return ticksPerQuarter / samplesPerBeat(); }

    HostHarness host;
    Kovastrata2_freeAudioProcessor& processor = host.getProcessorAs<Kovastrata2_freeAudioProcessor>();
    MidiRecorder& recorder = processor.getEngine().getRecorder();
    MidiRecData& data = processor.midiRecData;

    std::vector<TakeEvent> sent; // what the plug-in sent while playing, at take ticks, in order
    double tick = 0.0;           // the take tick of the next block's first sample

private:
    void playBlock (int n)
    {
        for (const auto& e : host.processBlock (n))
            if (isChannelMessage (e.message))
                sent.push_back (toTakeEvent (e.message, tick + (double) (e.sample - (host.getTimelinePosition() - n)) * ticksPerSample()));

        tick += n * ticksPerSample();
    }

    int blockSize;
};

/** The take's timing may differ from the beat count by the half sample to which each block
    re-anchors it. */
double timingTolerance (const RecordingSession& s) { return 0.5 * s.ticksPerSample() + 1.0e-6; }

/** The take written as the drag-out writes it reads back with the same events in JUCE and in
    midicsv, an independent reader. */
void expectFileHoldsTake (const juce::MidiMessageSequence& take, int tempoMicros)
{
    const ScratchFolder scratch;
    const auto file = scratch.getFolder().getChildFile ("file.mid");
    ASSERT_TRUE (MidiTakeFile::write (take, file));
    const auto expected = atWholeTicks (channelEvents (take));

    {
        juce::FileInputStream in (file);
        juce::MidiFile read;
        ASSERT_TRUE (read.readFrom (in));
        EXPECT_EQ (read.getTimeFormat(), 960);
        ASSERT_EQ (read.getNumTracks(), 1);
        expectSameEvents (channelEvents (*read.getTrack (0)), expected, 0.0);
    }

    const juce::File midicsv ("/usr/bin/midicsv");

    if (! midicsv.existsAsFile())
    {
        std::cout << "[  NOTE    ] midicsv is not installed: the take's file was read back by JUCE only" << std::endl;
        return;
    }

    juce::ChildProcess proc;
    ASSERT_TRUE (proc.start (juce::StringArray { midicsv.getFullPathName(), file.getFullPathName() }));
    const auto lines = juce::StringArray::fromLines (proc.readAllProcessOutput());
    EXPECT_EQ (proc.getExitCode(), 0u);
    EXPECT_TRUE (lines.contains ("0, 0, Header, 1, 1, 960"));
    EXPECT_TRUE (lines.contains ("1, 0, Tempo, " + juce::String (tempoMicros)));
    EXPECT_TRUE (lines.contains ("1, 0, Title_t, \"MidiRec\""));

    std::vector<TakeEvent> events;

    for (const auto& line : lines)
    {
        auto f = juce::StringArray::fromTokens (line, ",", "\"");
        f.trim();
        const auto channel = f[3].getIntValue();

        if (f[2] == "Note_on_c" && f.size() == 6)
            events.push_back ({ f[1].getDoubleValue(), 0x90 | channel, f[4].getIntValue(), f[5].getIntValue() });
        else if (f[2] == "Note_off_c" && f.size() == 6)
            events.push_back ({ f[1].getDoubleValue(), 0x80 | channel, f[4].getIntValue(), f[5].getIntValue() });
        else if (f[2] == "Control_c" && f.size() == 6)
            events.push_back ({ f[1].getDoubleValue(), 0xb0 | channel, f[4].getIntValue(), f[5].getIntValue() });
        else if (f[2].endsWith ("_c"))
            ADD_FAILURE() << "a channel message this check does not read: " << line;
    }

    sortEvents (events);
    expectSameEvents (events, expected, 0.0);
}

/** The published take matches what the session sent, and its tempo is the one of its start. */
void expectTakeOfSession (const RecordingSession& s, int bars, double startBpm, double stopTick)
{
    const auto take = s.recorder.copyPublishedTake();
    ASSERT_GT (take.getNumEvents(), 0);
    const auto& tempo = take.getEventPointer (0)->message;
    ASSERT_TRUE (tempo.isTempoMetaEvent());
    EXPECT_EQ (tempo.getTimeStamp(), 0.0);
    const auto tempoMicros = (int) (60000.0 / startBpm * 1000.0);
    EXPECT_NEAR (tempo.getTempoSecondsPerQuarterNote(), tempoMicros / 1.0e6, 1.0e-12);

    const auto expected = expectedTake (s.sent, bars, stopTick);
    ASSERT_GT (countNoteOns (expected), 4) << "the plug-in should have played notes";
    expectSameEvents (channelEvents (take), expected, timingTolerance (s));
    expectNoHangingNotes (channelEvents (take));
    expectFileHoldsTake (take, tempoMicros);
}

//==============================================================================
struct TakeCase
{
    const char* name;
    double sampleRate;
    int preparedBlock, blockSize;
    double bpm;
    int bars;         // "record_leng"
    double startPpq;  // the song position the transport starts from
    float slurProb;   // slurred notes overlap the next step, so a note sounds across the take's end
};

void PrintTo (const TakeCase& c, std::ostream* os) { *os << c.name; }

class RecorderHarnessTakeTest : public ::testing::TestWithParam<TakeCase> {};

// A complete take: the recorder ends it by itself after its bars and publishes it on the audio
// thread, while the transport plays on.
TEST_P (RecorderHarnessTakeTest, HoldsWhatThePlugInSentForItsBars)
{
    const auto& c = GetParam();
    RecordingSession s (c.sampleRate, c.preparedBlock, c.blockSize);
    s.set ("hexa_slurprob", c.slurProb);
    s.arm (c.bars);
    s.start (c.startPpq, c.bpm);

    const auto takeQuarters = 4.0 * (c.bars == 0 ? 128 : c.bars);
    s.play (takeQuarters + 2.0);
    s.runTimer();

    EXPECT_FALSE (s.recorder.isRecording());
    EXPECT_TRUE (s.data.takeReady.load());
    EXPECT_FALSE (s.data.armed.load());
    EXPECT_EQ ((int) s.data.takeValue.getValue(), 0);
    expectTakeOfSession (s, c.bars, c.bpm, std::numeric_limits<double>::max());
}

INSTANTIATE_TEST_SUITE_P (Transports,
                          RecorderHarnessTakeTest,
                          ::testing::Values (TakeCase { "OneBarAt120", 48000.0, 512, 512, 120.0, 1, 0.0, 1.0f },
                                             TakeCase { "OddTempoAndBlocks", 44100.0, 512, 441, 97.3, 2, 0.0, 0.5f },
                                             TakeCase { "FromBetweenBeats", 48000.0, 256, 256, 140.0, 3, 2.5, 1.0f },
                                             TakeCase { "BlocksLargerThanPrepared", 96000.0, 256, 1000, 133.0, 1, 0.0, 0.0f },
                                             TakeCase { "BlocksOf4096", 48000.0, 4096, 4096, 120.0, 2, 0.0, 1.0f },
                                             TakeCase { "LengthZeroIs128Bars", 48000.0, 512, 512, 300.0, 0, 0.0, 1.0f }),
                          caseName);

//==============================================================================
// Stopping before the take is complete publishes the shorter take once the engine's stop
// countdown (1024 samples after the last step) has run out, every sounding note closed where the
// transport stopped.
TEST (RecorderHarness, StopBeforeTheEndPublishesTheShorterTakeAfterTheCountdown)
{
    for (const auto blockSize : { 512, 300 })
    {
        SCOPED_TRACE ("block size " + std::to_string (blockSize));
        RecordingSession s (48000.0, 512, blockSize);
        s.set ("hexa_slurprob", 1.0f);
        s.arm (4);
        s.start (0.0, 120.0);
        s.play (5.3);
        const auto stopTick = s.tick;

        s.runTimer();
        ASSERT_TRUE (s.recorder.isRecording());
        EXPECT_EQ ((int) s.data.takeValue.getValue(), 1);

        for (int stoppedSamples = 0; stoppedSamples <= 1024; stoppedSamples += blockSize)
        {
            EXPECT_FALSE (s.data.takeReady.load()) << "published after " << stoppedSamples << " stopped samples";
            s.stop (1);
            s.runTimer();
            EXPECT_EQ ((int) s.data.takeValue.getValue(), 0);
        }

        EXPECT_TRUE (s.data.takeReady.load());
        EXPECT_FALSE (s.data.armed.load());
        expectTakeOfSession (s, 4, 120.0, stopTick);
    }
}

// Tempo changes convert each block at its own tempo, so the take's ticks follow the beats played;
// the take keeps the tempo of its start and still ends after its bars.
TEST (RecorderHarness, TempoChangesKeepTheTakeOnTheBeat)
{
    RecordingSession s (48000.0, 512, 512);
    s.set ("hexa_slurprob", 1.0f);
    s.arm (2);
    s.start (0.0, 120.0);
    s.play (3.0);
    s.host.transport.bpm = 90.0;
    s.play (2.5);
    s.host.transport.bpm = 151.0;
    s.play (5.0);
    s.runTimer();

    EXPECT_TRUE (s.data.takeReady.load());
    expectTakeOfSession (s, 2, 120.0, std::numeric_limits<double>::max());
}

// A host loop sends the song position back to the loop start; the take runs on in played time,
// and a loop that starts between beats keeps the take anchored to the host's beat.
TEST (RecorderHarness, LoopsRecordOnInPlayedTime)
{
    struct Loop { double start, end; int bars; };

    for (const auto loop : { Loop { 0.0, 4.0, 3 }, Loop { 1.5, 3.5, 2 } })
    {
        SCOPED_TRACE ("loop from " + std::to_string (loop.start));
        RecordingSession s (48000.0, 512, 512);
        s.set ("hexa_slurprob", 1.0f);
        s.host.transport.looping = true;
        s.host.transport.loopStartPpq = loop.start;
        s.host.transport.loopEndPpq = loop.end;
        s.arm (loop.bars);
        s.start (loop.start, 120.0);
        s.play (4.0 * loop.bars + 2.0);
        s.runTimer();

        EXPECT_TRUE (s.data.takeReady.load());
        expectTakeOfSession (s, loop.bars, 120.0, std::numeric_limits<double>::max());
    }
}
} // namespace
