#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Note names as the host shows them: the octave numbering differs between hosts. [message thread]

/** The name of a MIDI note with the octave numbering of the host kind: FL Studio keeps the octave,
    Pro Tools, SONAR 8, SONAR, Cakewalk by BandLab and Reaper subtract one, other hosts two. A
    negative octave puts the minus sign before the letter ("-C2"); a negative note gives "--". */
juce::String midiNoteNameForHost (int note, juce::PluginHostType::HostType host);

/** midiNoteNameForHost for the host this process runs in. */
juce::String midiNoteName (int note);

/** The name of a stored key, or the given text for a value outside the MIDI range (no key). */
juce::String storedKeyName (int storedNote, const juce::String& noKeyText);
