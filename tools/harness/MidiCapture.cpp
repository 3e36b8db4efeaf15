/*
 * Turns captured events, each stamped with an absolute sample, into a MIDI file, text lines and a
 * count. File and text both place an event by converting its sample to quarter notes at one fixed
 * tempo, so sample rate and bpm must be those of the capture. Both text functions draw their lines
 * from forEachLine and differ only in where they put them. Counting goes through addToSummary into
 * a Summary the caller owns, which describe puts into words; nothing is kept here between calls.
 */
#include "harness/MidiCapture.h"

namespace MidiCapture
{
    // Sharps, with the octave numbered so that middle C is octave 4: 60 gives "C4", 61 gives
    // "C#4".
    static juce::String noteName (int note)
    {
        return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
    }

    double tickOf (juce::int64 sample, double sampleRate, double bpm) noexcept
    {
        // At 48000 Hz and 120 bpm, sample 24000 is 0.5 s, one quarter note, tick 960. The cast
        // comes first so that the division keeps its fraction.
        return (double) sample / sampleRate * bpm / 60.0 * ticksPerQuarterNote;
    }

    juce::MidiFile toMidiFile (const std::vector<CapturedEvent>& events, double sampleRate, double bpm)
    {
        juce::MidiMessageSequence track;
        // Microseconds per quarter note, rounded to a whole number: 120 bpm gives 500000.
        track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::llround (60000000.0 / bpm)), 0.0);

        for (const auto& event : events)
        {
            // Every meta event is dropped, not just the markers, so the tempo event above stays
            // the only one in the track.
            if (event.message.isMetaEvent())
                continue;

            // The captured message still holds its offset inside its block as its time stamp,
            // and addEvent's second argument would only be added to it: the tick replaces it.
            auto message = event.message;
            // Rounds halves away from zero, as llround does in MidiCaptureWriter, so both give a
            // sample the same tick.
            message.setTimeStamp (std::round (tickOf (event.sample, sampleRate, bpm)));
            track.addEvent (message);
        }

        // Links note-ons to their note-offs. JUCE also inserts a note-off where a key is struck
        // again on its channel before it was released.
        track.updateMatchedPairs();

        juce::MidiFile file;
        file.setTicksPerQuarterNote (ticksPerQuarterNote);
        file.addTrack (track);
        return file;
    }

    static juce::String lineFor (const CapturedEvent& event, double sampleRate, double bpm)
    {
        const auto& m = event.message;
        // Counted from 0 and not rounded to ticks: sample 36000 at 48000 Hz and 120 bpm prints as
        // 1.5000.
        const auto quarters = (double) event.sample / sampleRate * bpm / 60.0;
        juce::String line;
        line << "sample " << juce::String (event.sample).paddedLeft (' ', 9)
             << "  beat " << juce::String (quarters, 4).paddedLeft (' ', 10) << "  ";

        // JUCE's isNoteOn is false for velocity 0 and isNoteOff true, so such a note-on prints as
        // a note-off.
        if (m.isNoteOn())
            line << "ch " << m.getChannel() << " note-on  " << m.getNoteNumber() << " (" << noteName (m.getNoteNumber()) << ") vel " << (int) m.getVelocity();
        else if (m.isNoteOff())
            line << "ch " << m.getChannel() << " note-off " << m.getNoteNumber() << " (" << noteName (m.getNoteNumber()) << ")";
        else if (m.isTextMetaEvent())
            line << "text \"" << m.getTextFromTextMetaEvent() << "\"";
        else
            line << m.getDescription();

        // The line brings its own newline, so users of forEachLine add no separator.
        return line << "\n";
    }

    // Hands over one finished line at a time, in capture order; a marker that is left out is not
    // even formatted.
    template <typename Use>
    static void forEachLine (const std::vector<CapturedEvent>& events, double sampleRate, double bpm, bool withMarkers, Use&& use)
    {
        for (const auto& event : events)
            if (withMarkers || ! isEmptyBlockMarker (event.message))
                use (lineFor (event, sampleRate, bpm));
    }

    void writeText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm, bool withMarkers,
                    juce::OutputStream& out)
    {
        forEachLine (events, sampleRate, bpm, withMarkers, [&out] (const juce::String& line) { out << line; });
    }

    juce::String toText (const std::vector<CapturedEvent>& events, double sampleRate, double bpm, bool withMarkers)
    {
        // Joined once at the end: appending each line to one growing string copies it over and
        // over, which made a long capture take quadratic time (and so does a memory stream,
        // which grows by at most 1 MiB at a time).
        juce::StringArray lines;
        forEachLine (events, sampleRate, bpm, withMarkers, [&lines] (const juce::String& line) { lines.add (line); });
        return lines.joinIntoString ({});
    }

    // Copies in capture order. Note-ons with velocity 0 are kept too, and so are the note-offs of
    // the stop.
    std::vector<CapturedEvent> notesOnly (const std::vector<CapturedEvent>& events)
    {
        std::vector<CapturedEvent> notes;

        for (const auto& event : events)
            if (event.message.isNoteOnOrOff())
                notes.push_back (event);

        return notes;
    }

    bool isEmptyBlockMarker (const juce::MidiMessage& message)
    {
        // JUCE counts several meta types as text (track names, lyrics), so the type must be 1 as
        // well: a track named "d" is no marker.
        return message.isTextMetaEvent() && message.getMetaEventType() == 1 && message.getTextFromTextMetaEvent() == "d";
    }

    static void countNoteOn (Summary& summary, int note)
    {
        ++summary.notes;
        // -1 means no note yet and would win every jmin, so the first note replaces it. The
        // highest needs no such test, as any note beats -1. Notes 60, 64, 55 leave 55 and 64.
        summary.lowestNote = summary.lowestNote < 0 ? note : juce::jmin (summary.lowestNote, note);
        summary.highestNote = juce::jmax (summary.highestNote, note);
    }

    Summary summarise (const std::vector<CapturedEvent>& events, juce::int64 stopSample)
    {
        Summary summary;
        // Starts from an empty count and shares the block-by-block path, so both ways of counting
        // agree.
        addToSummary (summary, events, stopSample);
        return summary;
    }

    void addToSummary (Summary& summary, const std::vector<CapturedEvent>& events, juce::int64 stopSample)
    {
        for (const auto& event : events)
        {
            const auto& m = event.message;

            // Each event goes into exactly one count, the first that fits. With stopSample 48000,
            // a note-off at 47999 is an ordinary one and one at 48000 belongs to the stop. Text
            // that is not a marker ends up in others.
            if (m.isNoteOn())
                countNoteOn (summary, m.getNoteNumber());
            else if (m.isNoteOff())
                ++(event.sample < stopSample ? summary.noteOffs : summary.noteOffsAtStop);
            else if (m.isController())
                ++summary.controllers;
            else if (isEmptyBlockMarker (m))
                ++summary.markers;
            else
                ++summary.others;
        }
    }

    static juce::String counted (int count, const juce::String& singular, const juce::String& plural)
    {
        return juce::String (count) + " " + (count == 1 ? singular : plural);
    }

    juce::String describe (const Summary& s)
    {
        auto text = counted (s.notes, "note", "notes");

        // Without notes the range is still -1 and has no name. When all notes share one pitch it
        // is named once: "3 notes (C4)".
        if (s.notes > 0)
            text << " (" << noteName (s.lowestNote)
                 << (s.highestNote != s.lowestNote ? " to " + noteName (s.highestNote) : juce::String()) << ")";

        // Note-offs and markers are printed even when zero; the stop, controller and other counts
        // appear only when there are some.
        text << ", " << counted (s.noteOffs, "note-off", "note-offs");

        if (s.noteOffsAtStop > 0)
            text << " + " << s.noteOffsAtStop << " at stop";

        if (s.controllers > 0)
            text << ", " << counted (s.controllers, "controller event", "controller events");

        if (s.others > 0)
            text << ", " << counted (s.others, "other event", "other events");

        return text << ", " << counted (s.markers, "empty-block marker", "empty-block markers");
    }
}
