/*
 * Plays whole pieces through Player into memory and checks the MIDI file, the text listing and the
 * returned summary against each other. The parameterised test turns a case into options, plays it,
 * reads the MIDI back and counts notes by three routes, which must agree. The remaining tests
 * cover the two callbacks, progress and stop, and the summary line, which is built from a result
 * filled in by hand.
 */
#include "play/Player.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <map>

// The player's files for N bars: N bars of notes (the plug-in plays a sixteenth note per step by
// default), every note ended by the plug-in itself, at any tempo, rate and block size.
namespace
{
    struct PlayCase
    {
        const char* name;
        double bars, bpm, sampleRate;
        int blockSize;
    };

    void PrintTo (const PlayCase& c, std::ostream* stream) { *stream << c.name; }

    struct Played
    {
        Player::Result result;
        juce::MidiFile file;
        juce::String text;
        std::vector<double> progress;
    };

    // Collects all a play produces. The MIDI is parsed back from the bytes written, so the checks
    // see what a reader of the file would see and not the player's own data.
    Played play (const PlayCase& c)
    {
        PlayOptions options;
        options.bars = c.bars;
        options.bpm = c.bpm;
        options.sampleRate = c.sampleRate;
        options.blockSize = c.blockSize;

        Played played;
        juce::MemoryOutputStream midi, text;
        played.result = Player (options).play (midi, text, [&played] (double done) { played.progress.push_back (done); });
        played.text = text.toUTF8();

        // With false the stream reads straight from the buffer of midi without copying it, so midi
        // must outlive it and must not be written to meanwhile.
        juce::MemoryInputStream in (midi.getData(), midi.getDataSize(), false);
        EXPECT_TRUE (played.file.readFrom (in)) << "notes.mid does not read back";
        return played;
    }

    class PlayerCounts : public ::testing::TestWithParam<PlayCase> {};

    TEST_P (PlayerCounts, NBarsHoldNBarsOfNotesAllEndedByThePlugin)
    {
        const auto& c = GetParam();
        const auto played = play (c);
        // Sixteen sixteenths to a bar of four quarters: 1.5 bars give 24 notes. The cases use bar
        // counts for which this product is whole, so the cast drops nothing.
        const auto expectedNotes = (int) (c.bars * 16.0);

        EXPECT_EQ (played.result.summary.notes, expectedNotes);
        EXPECT_EQ (played.result.notesEndedByFile, 0) << "the stop must last until the plug-in ends its notes";
        EXPECT_GT (played.result.summary.noteOffsAtStop, 0);

        const auto lines = juce::StringArray::fromLines (played.text.trimEnd());
        EXPECT_EQ (std::count_if (lines.begin(), lines.end(), [] (const auto& l) { return l.contains (" note-on "); }),
                   expectedNotes) << "notes.txt";

        // Asserted, since the loop below reads track 0 directly.
        ASSERT_EQ (played.file.getNumTracks(), 1);
        std::map<int, int> sounding; // key -> note-ons not yet ended
        int noteOns = 0;

        for (const auto* holder : *played.file.getTrack (0))
        {
            const auto& m = holder->message;

            if (m.isNoteOn())
            {
                ++noteOns;
                ++sounding[m.getNoteNumber()];
                // A sixteenth is 240 ticks here. Shifting by one before the remainder lets a note
                // one tick early count as -1 instead of 239: tick 239 gives 240 mod 240 - 1 = -1,
                // tick 241 gives 2 - 1 = 1, and tick 238 gives 238 and fails.
                const auto offGrid = std::fmod (m.getTimeStamp() + 1.0, 240.0) - 1.0;
                EXPECT_LE (std::abs (offGrid), 1.0) << "a note-on at tick " << m.getTimeStamp() << " is off the sixteenths";
            }
            else if (m.isNoteOff())
            {
                // Set to zero, not counted down: one note-off ends whatever sounds on that key,
                // however many note-ons came before it.
                sounding[m.getNoteNumber()] = 0;
            }
        }

        EXPECT_EQ (noteOns, expectedNotes);

        for (const auto& [key, count] : sounding)
            EXPECT_EQ (count, 0) << "key " << key << " never ends";
    }

    // The last two cases are the extremes. One bar at 10 BPM lasts 24 s, or 24000 blocks of one
    // sample at 1000 Hz. At 999 BPM and 384000 Hz a sixteenth is about 5766 samples, so one block
    // of 65536 holds some eleven steps.
    INSTANTIATE_TEST_SUITE_P (Plays, PlayerCounts, ::testing::Values (
        PlayCase { "one_bar", 1.0, 120.0, 48000.0, 512 },
        PlayCase { "one_bar_blocks_of_256", 1.0, 120.0, 48000.0, 256 },
        PlayCase { "one_bar_blocks_of_12", 1.0, 120.0, 48000.0, 12 },
        PlayCase { "two_bars", 2.0, 120.0, 48000.0, 512 },
        PlayCase { "four_bars_blocks_of_256", 4.0, 120.0, 48000.0, 256 },
        PlayCase { "five_bars", 5.0, 120.0, 48000.0, 512 },
        PlayCase { "eight_bars_at_96", 8.0, 96.0, 48000.0, 512 },
        PlayCase { "200_bpm_at_22050_blocks_of_64", 1.0, 200.0, 22050.0, 64 },
        PlayCase { "97_bpm_at_44100_blocks_of_1000", 3.0, 97.0, 44100.0, 1000 },
        PlayCase { "half_a_bar_and_one", 1.5, 133.0, 96000.0, 4096 },
        PlayCase { "slowest_at_the_lowest_rate_sample_by_sample", 1.0, 10.0, 1000.0, 1 },
        PlayCase { "fastest_at_the_highest_rate_largest_blocks", 2.0, 999.0, 384000.0, 65536 }),
        caseName);

    TEST (Player, ReportsProgressUpToTheWholePlay)
    {
        const auto played = play ({ "progress", 1.0, 120.0, 48000.0, 512 });

        ASSERT_FALSE (played.progress.empty());
        // Equal neighbours pass as sorted, so progress may stand still but not go back. The last
        // report must be exactly 1.
        EXPECT_TRUE (std::is_sorted (played.progress.begin(), played.progress.end()));
        EXPECT_GT (played.progress.front(), 0.0);
        EXPECT_EQ (played.progress.back(), 1.0);
    }

    TEST (Player, StopsAfterTheBlockInWhichItIsToldTo)
    {
        PlayOptions options;
        options.bars = 100.0;
        juce::MemoryOutputStream midi, text;
        int blocks = 0;

        // The first callback counts blocks and the second asks for the stop once three are done. A
        // hundred bars are far more than three blocks, so the piece cannot simply have run out.
        const auto result = Player (options).play (midi, text, [&blocks] (double) { ++blocks; },
                                                   [&blocks] { return blocks == 3; });

        EXPECT_TRUE (result.stopped);
        EXPECT_EQ (blocks, 3);
        EXPECT_EQ (result.stopSample, 0) << "the transport was still rolling";
    }

    TEST (Player, SummarySaysWhenTheFileHadToEndNotes)
    {
        PlayOptions options;
        options.bars = 1.0;
        Player player (options);
        Player::Result result;
        result.summary.notes = 16;
        // Equal lowest and highest notes are printed as a single name, and key 48 reads as C3. The
        // tempo, rate and block size expected below are the defaults of PlayOptions, as the test
        // sets bars alone.
        result.summary.lowestNote = result.summary.highestNote = 48;

        EXPECT_EQ (player.describe (result),
                   "played 1 bar at 120 BPM, 48000 Hz, blocks of 512: 16 notes (C3), 0 note-offs, 0 empty-block markers");

        result.notesEndedByFile = 2;
        EXPECT_TRUE (player.describe (result).endsWith ("; 2 notes were still sounding at the end, ended in notes.mid"));
    }
}
