#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The two files a play writes into its folder, notes.mid and notes.txt, and the hidden temporary
    files (.notes_temp*) they are written into first.

    A run writes into temporaries of its own beside the two files and moves them over those only
    when all was written, so that a failed or stopped run leaves the last run's files whole. While
    it runs it holds a lock on each of its temporaries (flock), so that another player starting in
    the same folder can tell them from the leftovers of a run that was killed, which it removes.
    [one thread] */
class PlayFiles
{
public:
    /** The prefix of every temporary's name: JUCE's hidden temporary names for notes.mid and
        notes.txt, which the player used before it named them itself, begin the same. */
    static constexpr const char* temporaryPrefix = ".notes_temp";

    explicit PlayFiles (const juce::File& folder);

    /** Removes the temporaries it made, unless they became notes.mid and notes.txt. */
    ~PlayFiles();

    /** Removes what earlier runs left in the folder (regular files whose name begins with
        temporaryPrefix that no running player holds), then makes this run's two temporaries and
        holds them. False when they cannot be made. */
    bool prepare();

    juce::File getMidiTemporary() const { return temporaries[0].file; }
    juce::File getTextTemporary() const { return temporaries[1].file; }
    juce::File getMidiFile() const { return folder.getChildFile ("notes.mid"); }
    juce::File getTextFile() const { return folder.getChildFile ("notes.txt"); }

    /** Moves the two temporaries over notes.mid and notes.txt, each in one step (rename). False
        when a move failed. */
    bool commit();

    /** Removes this run's temporaries now. */
    void discard();

    /** Removes, in folder, the regular files whose name begins with temporaryPrefix and that no
        running player holds; leaves folders, links, devices and any other name alone. Returns how
        many it removed. */
    static int removeStaleTemporaries (const juce::File& folder);

private:
    struct Temporary
    {
        juce::File file;
        int descriptor = -1; // holds the lock while the run writes
    };

    bool makeTemporary (Temporary& temporary, const char* extension);
    void release (Temporary& temporary, bool remove);

    const juce::File folder;
    std::array<Temporary, 2> temporaries;

    JUCE_DECLARE_NON_COPYABLE (PlayFiles)
};
