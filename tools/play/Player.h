#pragma once

#include "harness/MidiCapture.h"
#include "play/PlayOptions.h"

#include <functional>

/** Plays the plug-in in the headless host as the player's options say and writes what it sent as
    it goes: the transport rolls until the bar line at which the plug-in's clock would start the
    next bar, then the host plays stopped blocks until the plug-in has ended its notes. Nothing of
    the capture is kept beyond one block, so any number of bars takes the same memory.
*/
class Player
{
public:
    /** What a play wrote. */
    struct Result
    {
        MidiCapture::Summary summary;
        /** The sample at which the transport stopped. */
        juce::int64 stopSample = 0;
        /** Notes the plug-in left sounding, which the MIDI file ends at its last tick. */
        int notesEndedByFile = 0;
        /** False when writing to either stream failed. */
        bool writtenOk = true;
        /** True when the play was told to stop before its end: the streams hold a part. */
        bool stopped = false;
    };

    /** Called with the share of the play done so far, 0 to 1, after each block. */
    using Progress = std::function<void (double)>;

    /** Asked after each block whether to stop the play there. */
    using ShouldStop = std::function<bool()>;

    explicit Player (const PlayOptions& options);

    /** Plays and writes the standard MIDI file to midiOut (which must be able to move back, as a
        file can) and the lines of notes.txt to textOut. When shouldStop says so after a block, the
        play ends there, unfinished, with Result::stopped. */
    Result play (juce::OutputStream& midiOut, juce::OutputStream& textOut, const Progress& progress = nullptr,
                 const ShouldStop& shouldStop = nullptr);

    /** The summary line: what was played and what was counted. */
    juce::String describe (const Result& result) const;

private:
    const PlayOptions options;
};
