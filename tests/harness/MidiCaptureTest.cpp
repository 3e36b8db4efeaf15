/*
 * Plays the plug-in through a HostHarness and checks what is made of the captured events: a MIDI
 * file, a summary and a text listing. The two parameterised tests play some bars, stop the
 * transport and run four more blocks, so that the capture also covers the time after the stop; one
 * then compares note ticks, the other whole bytes. The remaining tests feed in small hand-made
 * captures whose results can be worked out on paper. The files and listings share one sample rate
 * and tempo, on which the tick arithmetic rests.
 */
#include "harness/MidiCapture.h"
#include "harness/MidiCaptureWriter.h"

#include <gtest/gtest.h>

#include <cmath>

// The player's MIDI file must put every note where the plug-in sent it, whatever block size the
// host plays: a message keeps its offset inside its block as its time stamp, which must not
// leak into the file's ticks.
namespace
{
// At 120 bpm a quarter lasts 0.5 s, or 24000 samples. Sample 12000 is expected on tick 480 further
// down, so one tick spans 25 samples.
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;

/** The file as a reader gets it back from disk. */
juce::MidiFile writtenAndReadBack (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (file.writeTo (out));
    // Reads straight from the memory of out without copying it, so out has to outlive this stream.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::MidiFile read;
    EXPECT_TRUE (read.readFrom (in));
    return read;
}

double secondsPerQuarterOf (const juce::MidiMessageSequence& track)
{
    for (const auto* holder : track)
        if (holder->message.isTempoMetaEvent())
            return holder->message.getTempoSecondsPerQuarterNote();

    // Marks the test as failed but lets it run on; 0.5 s only gives the caller a number to divide
    // by.
    ADD_FAILURE() << "the file has no tempo";
    return 0.5;
}

class MidiCaptureFileTest : public ::testing::TestWithParam<int> {};

TEST_P (MidiCaptureFileTest, EveryNoteLandsOnTheTickOfItsSample)
{
    const auto blockSize = GetParam();
    HostHarness host (sampleRate, blockSize);
    host.transport.bpm = bpm;
    host.runBars (4.0, blockSize);
    host.transport.playing = false;
    host.run ((juce::int64) blockSize * 4, blockSize);

    const auto file = writtenAndReadBack (MidiCapture::toMidiFile (host.getCaptured(), sampleRate, bpm));
    ASSERT_EQ (file.getNumTracks(), 1);
    const auto& track = *file.getTrack (0);
    // The tempo comes from the file itself, as a reader would take it: 960 ticks a quarter over
    // 0.5 s make 1920 ticks a second.
    const auto ticksPerSecond = file.getTimeFormat() / secondsPerQuarterOf (track);

    std::vector<const juce::MidiMessage*> written;

    for (const auto* holder : track)
        if (holder->message.isNoteOnOrOff())
            written.push_back (&holder->message);

    const auto sent = MidiCapture::notesOnly (host.getCaptured());
    // Without a lower bound, a plug-in that sent nothing would pass, since two empty lists match.
    ASSERT_GT (sent.size(), 16u) << "the plug-in should have played";
    ASSERT_EQ (written.size(), sent.size());

    // Matched by bytes and tick rather than by place: a reader puts the note-offs of a tick
    // before its note-ons.
    std::vector<bool> matched (written.size(), false);

    for (size_t i = 0; i < sent.size(); ++i)
    {
        const auto expectedTick = (double) sent[i].sample / sampleRate * ticksPerSecond;
        const auto isSame = [&] (size_t j)
        {
            // Ticks are whole numbers, so a note may be rounded off its exact place by up to one
            // tick. An offset counted twice would show: 1000 samples are already 40 ticks.
            return ! matched[j] && std::abs (written[j]->getTimeStamp() - expectedTick) <= 1.0
                   && written[j]->getDescription() == sent[i].message.getDescription();
        };

        size_t j = 0;

        while (j < written.size() && ! isSame (j))
            ++j;

        ASSERT_LT (j, written.size()) << sent[i].message.getDescription() << " at sample " << sent[i].sample
                                      << " is not at tick " << expectedTick << " in the file";
        // A written note can answer for one sent note only. As both lists have the same size, this
        // leaves no note in the file unaccounted for.
        matched[j] = true;
    }
}

/** What the writer makes of a capture handed over in blocks of blockEvents events. */
juce::MemoryBlock writtenBlockwise (const std::vector<CapturedEvent>& events, size_t blockEvents, int& notesEnded)
{
    juce::MemoryOutputStream out;
    MidiCaptureWriter writer (out, sampleRate, bpm);

    // The last block may be shorter: 16 events in blocks of 7 go over as 7, 7 and 2. blockEvents
    // must be above zero, or i would not advance.
    for (size_t i = 0; i < events.size(); i += blockEvents)
        writer.write ({ events.begin() + (std::ptrdiff_t) i, events.begin() + (std::ptrdiff_t) juce::jmin (events.size(), i + blockEvents) });

    // finish comes before the bytes are taken, because it adds the note-offs of notes still
    // sounding and returns how many it had to add.
    notesEnded = writer.finish();
    EXPECT_TRUE (writer.writtenOk());
    return out.getMemoryBlock();
}

TEST_P (MidiCaptureFileTest, TheWriterWritesTheBytesOfJucesFile)
{
    const auto blockSize = GetParam();
    HostHarness host (sampleRate, blockSize);
    host.runBars (2.0, blockSize);
    host.transport.playing = false;
    host.run ((juce::int64) blockSize * 4, blockSize);

    juce::MemoryOutputStream juceBytes;
    ASSERT_TRUE (MidiCapture::toMidiFile (host.getCaptured(), sampleRate, bpm).writeTo (juceBytes));

    // Starts at -1 so that a count that was not filled in cannot pass for the expected 0.
    int notesEnded = -1;
    EXPECT_EQ (writtenBlockwise (host.getCaptured(), 7, notesEnded), juceBytes.getMemoryBlock());
    EXPECT_EQ (notesEnded, 0);
}

// A quarter is exactly 24 blocks of 1000 samples but 46.875 of 512 and about 5.86 of 4096, so
// beats fall on block starts as well as inside blocks.
INSTANTIATE_TEST_SUITE_P (BlockSizes, MidiCaptureFileTest, ::testing::Values (512, 1000, 4096));

CapturedEvent at (juce::int64 sample, const juce::MidiMessage& message) { return { sample, message }; }

const std::vector<CapturedEvent> someOfEverything {
    at (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)),
    at (10, juce::MidiMessage::textMetaEvent (1, "d")),
    at (20, juce::MidiMessage::noteOn (2, 67, (juce::uint8) 100)),
    at (30, juce::MidiMessage::controllerEvent (1, 74, 5)),
    at (40, juce::MidiMessage::noteOff (1, 60)),
    at (50, juce::MidiMessage::noteOff (2, 67)),
    at (50, juce::MidiMessage::noteOff (2, 68)),
};

TEST (MidiCaptureSummary, CountsNotesTheirRangeAndTheStopSweepApart)
{
    // With the stop at sample 50, the note-off at 40 is counted by itself and the two at 50 as the
    // sweep, even though key 68 never started. The range ends at G4 (67), so that stray note-off
    // does not widen it.
    EXPECT_EQ (MidiCapture::describe (MidiCapture::summarise (someOfEverything, 50)),
               "2 notes (C4 to G4), 1 note-off + 2 at stop, 1 controller event, 1 empty-block marker");
    EXPECT_EQ (MidiCapture::describe (MidiCapture::summarise ({ someOfEverything[0] }, 50)),
               "1 note (C4), 0 note-offs, 0 empty-block markers");
}

TEST (MidiCaptureWriter, EndsTheNotesStillSoundingAtTheLastTick)
{
    // Channel 1's key 60 is ended by the capture at its last tick, 64 by a note-on of velocity 0;
    // channel 2's keys 67 and 69 are never ended, so the file ends them at that tick.
    const std::vector<CapturedEvent> unended {
        at (0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)),
        at (0, juce::MidiMessage::noteOn (2, 67, (juce::uint8) 100)),
        at (6000, juce::MidiMessage::noteOn (2, 69, (juce::uint8) 90)),
        at (6000, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90)),
        at (9000, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0)),
        at (12000, juce::MidiMessage::noteOff (1, 60)),
    };

    int notesEnded = -1;
    // Blocks of two put the note-ons of keys 67 and 69 in different write calls, so the writer has
    // to remember sounding notes from one call to the next.
    const auto bytes = writtenBlockwise (unended, 2, notesEnded);
    EXPECT_EQ (notesEnded, 2);

    juce::MemoryInputStream in (bytes, false);
    juce::MidiFile file;
    ASSERT_TRUE (file.readFrom (in));
    ASSERT_EQ (file.getNumTracks(), 1);

    std::vector<juce::String> endings;

    // isNoteOff also accepts a note-on of velocity 0, but key 64 ends at sample 9000, which is
    // tick 360, and so stays out of the list.
    for (const auto* holder : *file.getTrack (0))
        if (holder->message.isNoteOff() && holder->message.getTimeStamp() == 480.0) // sample 12000, the last
            endings.push_back (holder->message.getDescription());

    // JUCE's descriptions call key 60 C3, while the summary above calls it C4.
    EXPECT_EQ (endings, (std::vector<juce::String> { "Note off C3 Velocity 0 Channel 1", "Note off G3 Velocity 0 Channel 2",
                                                     "Note off A3 Velocity 0 Channel 2" }));
}

TEST (MidiCaptureText, LeavesTheMarkersOutUnlessAsked)
{
    const auto without = MidiCapture::toText (someOfEverything, sampleRate, bpm, false);
    const auto with = MidiCapture::toText (someOfEverything, sampleRate, bpm, true);

    // Seven events less one marker leave six lines; trimEnd keeps a closing line break from
    // counting as another.
    EXPECT_EQ (juce::StringArray::fromLines (without.trimEnd()).size(), 6);
    EXPECT_FALSE (without.contains ("text \"d\""));
    EXPECT_TRUE (with.contains ("text \"d\""));
}
} // namespace
