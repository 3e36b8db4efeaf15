/*
 * Turns MIDI note numbers into names by splitting them into a letter and an octave, then shifting
 * the octave by an amount chosen from the host type.
 */
#include "gui/kit/MidiNoteNames.h"

namespace
{
    const juce::StringArray& noteLetters()
    {
        static const juce::StringArray letters { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        return letters;
    }

    int octaveShiftOf (juce::PluginHostType::HostType host) noexcept
    {
        using H = juce::PluginHostType;

        if (host == H::FruityLoops)
            return 0;

        for (const auto oneLess : { H::AvidProTools, H::CakewalkSonar8, H::CakewalkSonarGeneric, H::CakewalkByBandlab, H::Reaper })
            if (host == oneLess)
                return -1;

        return -2;
    }
}

juce::String midiNoteNameForHost (int note, juce::PluginHostType::HostType host)
{
    if (note < 0)
        return "--";

    const auto octave = note / 12 + octaveShiftOf (host);
    // Note 60 has octave 5 before the shift: "C5" in FL Studio, "C4" in Reaper, "C3" by default.
    // The sign is written ahead of the letter, so the number itself goes in without one.
    return (octave < 0 ? "-" : "") + noteLetters()[note % 12] + juce::String (std::abs (octave));
}

juce::String midiNoteName (int note)
{
    // Finding the host reads the process's own path; it cannot change while the process runs.
    static const auto host = juce::PluginHostType().type;
    return midiNoteNameForHost (note, host);
}

juce::String storedKeyName (int storedNote, const juce::String& noKeyText)
{
    return juce::isPositiveAndBelow (storedNote, 128) ? midiNoteName (storedNote) : noKeyText;
}
