// Plays the plug-in through the headless host for a number of bars at a tempo and writes the
// MIDI it produced as a standard MIDI file and as readable lines.
//
//   kova_play [--bars N] [--bpm T] [--rate SR] [--block N] [--out FOLDER] [--markers]
//
// --help lists the options with the ranges they accept. A bad value ends the run with one line
// naming the option, and exit code 2. Ctrl-C, SIGTERM or SIGHUP stop the run: it removes its
// temporary files, keeps the last run's notes.mid and notes.txt, and ends by the signal (the shell
// sees 130, 143 or 129). A run removes the temporaries that killed runs left in its folder.

#include "play/PlayFiles.h"
#include "play/PlayInterruption.h"
#include "play/Player.h"

#include <iostream>
#include <unistd.h>

namespace
{
    /** Shows how far a play has come, on standard error, once a second after its first second:
        on one line rewritten in place on a terminal, else a line each time. */
    class ProgressLine
    {
    public:
        void show (double done)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();

            if (now - lastShown < 1000.0)
                return;

            lastShown = now;
            shown = true;
            std::cerr << (terminal ? "\r" : "") << "kova_play: " << (int) (done * 100.0) << " % played"
                      << (terminal ? "" : "\n") << std::flush;
        }

        /** Clears the line it rewrote, so that the summary stands alone. */
        ~ProgressLine()
        {
            if (shown && terminal)
                std::cerr << "\r" << std::string (40, ' ') << "\r" << std::flush;
        }

    private:
        const bool terminal = isatty (STDERR_FILENO) != 0;
        double lastShown = juce::Time::getMillisecondCounterHiRes();
        bool shown = false;
    };

    /** Writes the play into temporary files beside notes.mid and notes.txt and moves them over
        those only when all was written, so that a failed or interrupted run leaves the files of
        the last run whole, and removes them when the run does not complete. An interrupted run
        gives the signal's number in interruption. */
    int play (const PlayOptions& options, int& interruption)
    {
        if (! options.outFolder.createDirectory())
        {
            std::cerr << "kova_play: cannot create " << options.outFolder.getFullPathName() << "\n";
            return 1;
        }

        PlayInterruption::install();
        PlayFiles files (options.outFolder);

        if (! files.prepare())
        {
            std::cerr << "kova_play: cannot write notes.mid and notes.txt in " << options.outFolder.getFullPathName() << "\n";
            return 1;
        }

        Player player (options);
        Player::Result result;
        const auto interrupted = [] { return PlayInterruption::pendingSignal() != 0; };

        {
            juce::FileOutputStream midiStream (files.getMidiTemporary()), textStream (files.getTextTemporary());

            if (midiStream.openedOk() && textStream.openedOk() && ! interrupted())
            {
                ProgressLine progress;
                result = player.play (midiStream, textStream, [&progress] (double done) { progress.show (done); }, interrupted);
                midiStream.flush();
                textStream.flush();
            }

            result.writtenOk = result.writtenOk && midiStream.openedOk() && textStream.openedOk()
                               && midiStream.getStatus().wasOk() && textStream.getStatus().wasOk();
        }

        // Checked once more after the last block: a signal from here on comes after the files
        // are in place and changes nothing.
        if (interrupted())
        {
            files.discard();
            interruption = PlayInterruption::pendingSignal();
            return 128 + interruption;
        }

        if (! result.writtenOk || ! files.commit())
        {
            std::cerr << "kova_play: cannot write notes.mid and notes.txt in " << options.outFolder.getFullPathName() << "\n";
            return 1;
        }

        std::cout << player.describe (result) << "\n"
                  << "wrote " << files.getMidiFile().getFullPathName() << "\n"
                  << "wrote " << files.getTextFile().getFullPathName() << "\n";
        return 0;
    }

    int run (const juce::StringArray& arguments, int& interruption)
    {
        PlayOptions options;
        juce::String error;

        switch (PlayOptions::parse (arguments, juce::File::getCurrentWorkingDirectory(), options, error))
        {
            case PlayOptions::Request::help:
                std::cout << PlayOptions::usage();
                return 0;

            case PlayOptions::Request::invalid:
                std::cerr << "kova_play: " << error << "\n";
                return 2;

            case PlayOptions::Request::play:
                break;
        }

        return play (options, interruption);
    }
}

int main (int argc, char** argv)
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    int interruption = 0;
    int status = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        status = run (arguments, interruption);
    }

    // Stopped by a signal: its temporaries are gone, and the process ends as the signal would
    // have ended it.
    if (interruption != 0)
        PlayInterruption::endAsInterruptedBy (interruption);

    return status;
}
