#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "common/FileReplace.h"

/** Where the recorder's drag-out writes "file.mid", and how.

    The file lives in a folder only this user can enter: a "kova-strata2" folder under
    $XDG_RUNTIME_DIR when that is a real folder of ours, else a "kova-strata2-<uid>" folder in the
    temporary folder. Either is made 0700; one that is a link or belongs to someone else is refused.
    The take is written to a fresh temporary name in that folder and renamed over "file.mid" (see
    FileReplace), so a host reading the file never sees half of it and a link planted at the name
    is replaced, never followed. The file stays after the drag, because hosts read it later.
    [message thread] */
struct DragOutFile
{
    static constexpr const char* fileName = "file.mid";

    /** The private folder, made when missing; an invalid File when it cannot be made or is refused. */
    static juce::File getPrivateFolder();

    /** What a write came to: the file written (an invalid File on failure) and the errno of a
        failure (EACCES for a refused folder). */
    struct Written
    {
        juce::File file;
        FileReplace::Result result;
    };

    /** Writes the take as the drag-out's MIDI file into the private folder. A failed write touches
        no old file. */
    static Written writeTake (const juce::MidiMessageSequence& take);

    /** Writes the take into folder/"file.mid" through a temporary name and a rename. */
    static FileReplace::Result writeTakeInto (const juce::MidiMessageSequence& take, const juce::File& folder);
};
