/*
 * Gets a play's notes by running an external player and reading the text file it leaves behind.
 * playThroughHarness starts the tool, collects its output, checks how it ended and passes
 * notes.txt to parseHarnessNotes. Each failure on the way fills error and returns false before
 * notes is touched.
 */
#include "HarnessPlayer.h"

std::vector<HostedNote> parseHarnessNotes (const juce::String& text)
{
    std::vector<HostedNote> notes;

    for (const auto& line : juce::StringArray::fromLines (text))
    {
        // The columns may be set apart by two spaces, which give empty tokens; left in, they would
        // shift the fixed positions used below.
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        tokens.removeEmptyStrings();

        // sample N beat B ch C note-on|note-off K (name) ...
        if (tokens.size() < 8 || tokens[0] != "sample" || tokens[2] != "beat" || tokens[4] != "ch")
            continue;

        const auto kind = tokens[6];

        if (kind != "note-on" && kind != "note-off")
            continue;

        // "sample 24000  beat 1  ch 2 note-on 60 (C4)" gives sample 24000, channel 2, key 60 and
        // true; the beat is dropped.
        notes.push_back ({ tokens[1].getLargeIntValue(), tokens[5].getIntValue(), tokens[7].getIntValue(),
                           kind == "note-on" });
    }

    return notes;
}

bool playThroughHarness (const HostedPlay& play, const juce::File& outFolder,
                         std::vector<HostedNote>& notes, juce::String& error)
{
    static constexpr int timeoutMs = 60000;

    const juce::StringArray command { KOVA_PLAY_EXECUTABLE,
                                      "--bars", juce::String (play.bars),
                                      "--bpm", juce::String (TestPlayHead::bpm),
                                      "--rate", juce::String (play.sampleRate),
                                      "--block", juce::String (play.blockSize),
                                      "--out", outFolder.getFullPathName() };
    juce::ChildProcess process;

    if (! process.start (command))
    {
        error = "cannot start " + command.joinIntoString (" ");
        return false;
    }

    // Read before waiting, since a tool blocked on a full output pipe would never finish.
    const auto output = process.readAllProcessOutput();

    if (! process.waitForProcessToFinish (timeoutMs) || process.getExitCode() != 0)
    {
        error = command.joinIntoString (" ") + " failed:\n" + output;
        return false;
    }

    const auto textFile = outFolder.getChildFile ("notes.txt");

    if (! textFile.existsAsFile())
    {
        error = "no " + textFile.getFullPathName();
        return false;
    }

    notes = parseHarnessNotes (textFile.loadFileAsString());
    return true;
}
