#include "harness/MidiCapture.h"

namespace MidiCapture
{
    static constexpr int ticksPerQuarterNote = 960;

    juce::MidiFile toMidiFile (const std::vector<CapturedEvent>& events, double sampleRate, double bpm)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / bpm)), 0.0);

        for (const auto& event : events)
        {
            if (event.message.isMetaEvent())
                continue;

            const auto ticks = (double) event.sample / sampleRate * bpm / 60.0 * ticksPerQuarterNote;
            track.addEvent (event.message, std::round (ticks));
        }

        track.updateMatchedPairs();

        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticksPerQuarterNote);
        file.addTrack (track);
        return file;
    }

    juce::String toText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm)
    {
        juce::String text;

        for (const auto& event : events)
        {
            const auto quarters = (double) event.sample / sampleRate * bpm / 60.0;
            const auto& m = event.message;
            juce::String line;
            line << "sample " << juce::String (event.sample).paddedLeft (' ', 9)
                 << "  beat " << juce::String (quarters, 4).paddedLeft (' ', 10) << "  ";

            if (m.isNoteOn())
                line << "ch " << m.getChannel() << " note-on  " << m.getNoteNumber() << " (" << juce::MidiMessage::getMidiNoteName (m.getNoteNumber(), true, true, 4) << ") vel " << (int) m.getVelocity();
            else if (m.isNoteOff())
                line << "ch " << m.getChannel() << " note-off " << m.getNoteNumber() << " (" << juce::MidiMessage::getMidiNoteName (m.getNoteNumber(), true, true, 4) << ")";
            else if (m.isTextMetaEvent())
                line << "text \"" << m.getTextFromTextMetaEvent() << "\"";
            else
                line << m.getDescription();

            text << line << "\n";
        }

        return text;
    }

    std::vector<CapturedEvent> notesOnly (const std::vector<CapturedEvent>& events)
    {
        std::vector<CapturedEvent> notes;

        for (const auto& event : events)
            if (event.message.isNoteOnOrOff())
                notes.push_back (event);

        return notes;
    }
}
