/*
 * Feeds argument lists to PlayOptions::parse and checks the three answers it can give here: play
 * with the options filled in, help, or invalid with an error text. Refusals run from a table of
 * cases that share one test, while accepted values, the output folder and help have tests of their
 * own. Every call goes through one helper that passes a fixed caller's folder, so results do not
 * depend on where the tests are started.
 */
#include "play/PlayOptions.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

// What a person types on the player's command line: every value is read whole and checked
// against what the plug-in and the file can take, and a bad one is refused in one line that
// names the option and what it accepts.
namespace
{
    const juce::File workingFolder ("/tmp/kova-play-caller");

    PlayOptions::Request parsed (const juce::StringArray& arguments, PlayOptions& options, juce::String& error)
    {
        return PlayOptions::parse (arguments, workingFolder, options, error);
    }

    // One refused argument list, made of an option and at most one value. For an unknown option,
    // accepted holds the hint the error must give instead of a range.
    struct RefusedCase
    {
        const char* name;
        const char* option;
        const char* value;    // nullptr: the option is the last argument
        const char* accepted; // what the error must say the option takes
    };

    void PrintTo (const RefusedCase& c, std::ostream* stream) { *stream << c.name; }

    class PlayOptionsRefusal : public ::testing::TestWithParam<RefusedCase> {};

    TEST_P (PlayOptionsRefusal, NamesTheOptionAndWhatItTakesInOneLine)
    {
        const auto& refused = GetParam();
        juce::StringArray arguments { refused.option };

        // A null value leaves the option as the last argument. An empty string is a different
        // case: it is added as an argument of its own and must be refused as a value.
        if (refused.value != nullptr)
            arguments.add (refused.value);

        PlayOptions options;
        juce::String error;

        // Asserted, because the error text checked below means nothing if the arguments were
        // accepted.
        ASSERT_EQ (parsed (arguments, options, error), PlayOptions::Request::invalid);
        EXPECT_TRUE (error.startsWith (refused.option)) << error;
        EXPECT_TRUE (error.contains (refused.accepted)) << error;
        EXPECT_FALSE (error.containsAnyOf ("\r\n")) << error;
    }

    // These strings are looked for word for word in the error texts, so a limit or wording changed
    // in the parser has to be changed here too.
    const char* const blockRange = "a whole number from 1 to 65536";
    const char* const bpmRange = "a number from 10 to 999";
    const char* const barsRange = "a number above 0 and up to 500000";
    const char* const rateRange = "a number from 1000 to 384000";

    // Values sit just outside a limit (9.99, 1000, 500001) or are ones a lenient number reader
    // would let through, such as 12abc read as 12. 1e400 is beyond the largest double, about
    // 1.8e308. At 3.5 BPM a quarter note lasts 17142857 microseconds, more than the 16777215 that
    // a MIDI file's 24-bit tempo can hold.
    INSTANTIATE_TEST_SUITE_P (BadValues, PlayOptionsRefusal, ::testing::Values (
        RefusedCase { "block_fraction", "--block", "1.5", blockRange },
        RefusedCase { "block_zero", "--block", "0", blockRange },
        RefusedCase { "block_huge", "--block", "100000000", blockRange },
        RefusedCase { "block_int_max", "--block", "2147483647", blockRange },
        RefusedCase { "block_hex", "--block", "0x200", blockRange },
        RefusedCase { "bpm_trailing_letters", "--bpm", "12abc", bpmRange },
        RefusedCase { "bpm_infinite", "--bpm", "inf", bpmRange },
        RefusedCase { "bpm_not_a_number", "--bpm", "nan", bpmRange },
        RefusedCase { "bpm_past_the_tempo_field", "--bpm", "3.5", bpmRange },
        RefusedCase { "bpm_under_the_plugin_floor", "--bpm", "9.99", bpmRange },
        RefusedCase { "bpm_too_fast", "--bpm", "1000", bpmRange },
        RefusedCase { "bars_trailing_letter", "--bars", "1x", barsRange },
        RefusedCase { "bars_infinite", "--bars", "inf", barsRange },
        RefusedCase { "bars_zero", "--bars", "0", barsRange },
        RefusedCase { "bars_negative", "--bars", "-2", barsRange },
        RefusedCase { "bars_past_the_tick_count", "--bars", "500001", barsRange },
        RefusedCase { "rate_overflowing", "--rate", "1e400", rateRange },
        RefusedCase { "rate_under_the_clock_floor", "--rate", "500", rateRange },
        RefusedCase { "bars_without_value", "--bars", nullptr, barsRange },
        RefusedCase { "bpm_with_empty_value", "--bpm", "", bpmRange },
        RefusedCase { "out_without_folder", "--out", nullptr, "a folder" },
        RefusedCase { "unknown_option", "--tempo", "120", "--help" }),
        caseName);

    TEST (PlayOptions, ReadsEachNumberWholeAndTheLastOfARepeatedOption)
    {
        PlayOptions options;
        juce::String error;

        // The second --bpm wins, giving 97.5. A block size may be written as 1e3, since what
        // counts is that the value is whole, not that it is spelled in digits alone.
        ASSERT_EQ (parsed ({ "--bars", "2.0", "--bpm", "96", "--bpm", "97.5", "--rate", "44100",
                             "--block", "1e3", "--markers" },
                           options, error),
                   PlayOptions::Request::play)
            << error;
        EXPECT_EQ (options.bars, 2.0);
        EXPECT_EQ (options.bpm, 97.5);
        EXPECT_EQ (options.sampleRate, 44100.0);
        EXPECT_EQ (options.blockSize, 1000);
        EXPECT_TRUE (options.withMarkers);
    }

    TEST (PlayOptions, TakesARelativeOutFolderFromTheCallersFolder)
    {
        PlayOptions options;
        juce::String error;

        // With no arguments the folder is "out" below the caller's folder. The same options object
        // goes through all three parses, so each one has to replace the folder left by the one
        // before.
        ASSERT_EQ (parsed ({}, options, error), PlayOptions::Request::play);
        EXPECT_EQ (options.outFolder, workingFolder.getChildFile ("out"));

        ASSERT_EQ (parsed ({ "--out", "take/one" }, options, error), PlayOptions::Request::play);
        EXPECT_EQ (options.outFolder, workingFolder.getChildFile ("take").getChildFile ("one"));

        // An absolute path is taken as it stands, without the caller's folder in front.
        ASSERT_EQ (parsed ({ "--out", "/var/tmp/takes" }, options, error), PlayOptions::Request::play);
        EXPECT_EQ (options.outFolder, juce::File ("/var/tmp/takes"));
    }

    TEST (PlayOptions, AnswersHelpWhereverItStands)
    {
        PlayOptions options;
        juce::String error;

        EXPECT_EQ (parsed ({ "--help" }, options, error), PlayOptions::Request::help);
        // Help wins even after a complete, valid option. The usage text must also quote the same
        // range wording as the refusals.
        EXPECT_EQ (parsed ({ "--bars", "2", "-h" }, options, error), PlayOptions::Request::help);
        EXPECT_TRUE (PlayOptions::usage().contains (barsRange));
    }
}
