#include "engine/MidiTakeFile.h"

juce::MidiFile MidiTakeFile::toMidiFile (const juce::MidiMessageSequence& take)
{
    // The name goes after every event at tick 0, so it follows the take's tempo event.
    auto track = take;
    track.addEvent (juce::MidiMessage::textMetaEvent (3, "MidiRec"), 0.0);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);
    return file;
}

bool MidiTakeFile::write (const juce::MidiMessageSequence& take, const juce::File& file)
{
    // A new take never lands on top of an old file.
    if (file.existsAsFile() && ! file.deleteFile())
        return false;

    juce::FileOutputStream out (file, 32768);

    if (! out.openedOk())
        return false;

    return toMidiFile (take).writeTo (out);
}
