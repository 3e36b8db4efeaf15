#include "engine/MidiTakeFile.h"

#include <cerrno>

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

juce::MemoryBlock MidiTakeFile::toBytes (const juce::MidiMessageSequence& take)
{
    juce::MemoryOutputStream bytes;

    if (! toMidiFile (take).writeTo (bytes))
        return {};

    return bytes.getMemoryBlock();
}

FileReplace::Result MidiTakeFile::write (const juce::MidiMessageSequence& take, const juce::File& file,
                                         FileReplace::Link link)
{
    const auto bytes = toBytes (take);

    if (bytes.isEmpty())
        return { EIO };

    // A new take never lands on top of an old file: it replaces it whole.
    return FileReplace::write (file, bytes, link);
}
