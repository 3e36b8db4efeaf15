#include "engine/NoteOutputTracker.h"

#include "common/MidiNoteBytes.h"

#include <cmath>

namespace
{
constexpr int restartTriggerMode = 2; // each trigger key-down plays one step
constexpr double ticksPerSixteenth = 120.0;
constexpr int numKeys = 128;
constexpr int numChannels = 16;
} // namespace

void NoteOutputTracker::assignIds (std::vector<NoteEvent>& events) noexcept
{
    for (auto& e : events)
    {
        lastEventId = lastEventId >= maxEventId ? 0 : lastEventId + 1;
        e.id = lastEventId;
    }
}

void NoteOutputTracker::emitNotes (juce::MidiBuffer& midiOut,
                                   const std::vector<NoteEvent>& events,
                                   bool triggerOn,
                                   int triggerMode,
                                   bool running,
                                   double samplesPerTick,
                                   int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    minNoteSamples = (int) samplesPerTick + 1;
    const auto stretchTies = ! triggerOn || (triggerMode != restartTriggerMode && running);

    for (const auto& e : events)
    {
        const auto offset = juce::jlimit (0, numSamples - 1, e.sampleOffset);

        if (e.note < 0 || e.lengthSamples < 0)
        {
            handleRest (stretchTies, samplesPerTick, numSamples);
            continue;
        }

        auto note = e.note;

        if (stretchTies)
            holdSlurIntoNote (offset, e.lengthSamples);

        resolveOverlaps (note, e.lengthSamples, offset, e.tie);

        const auto velocity = MidiNoteBytes::velocityByte (e.velocity);

        if (note < 0 || velocity == 0 || numPending >= capacity)
            continue;

        writeNoteOffsDueAt (midiOut, offset, numSamples);

        const juce::uint8 bytes[] = { (juce::uint8) (0x90 | MidiNoteBytes::statusChannel (midiChannel)), (juce::uint8) (note & 0x7f), velocity };
        midiOut.addEvent (bytes, 3, offset);

        addPending ({ note,
                      e.velocity,
                      juce::jmax (offset + minNoteSamples, offset + e.lengthSamples - endMargin),
                      e.tie,
                      juce::jlimit (1, numChannels, midiChannel),
                      e.id,
                      false });
    }
}

void NoteOutputTracker::handleRest (bool stretchTies, double samplesPerTick, int numSamples) noexcept
{
    if (! stretchTies || numPending == 0)
        return;

    auto& last = pending[(size_t) numPending - 1];

    // A rest stretches by a sixteenth, or by the whole block when the host's blocks are longer than
    // a sixteenth, so that the slur outlasts every block until the next sounding note.
    // Blocks of a few samples each add a sixteenth, so a long silence would soon overflow the
    // count; the stretch stops at a bound that still lasts hours at any sample rate.
    const auto stretch = juce::jmax ((juce::int64) (samplesPerTick * ticksPerSixteenth), (juce::int64) numSamples);

    if (last.tie && ! last.sent)
        last.remaining = (int) juce::jmin ((juce::int64) maxStretchedRemaining, (juce::int64) last.remaining + stretch);
}

void NoteOutputTracker::holdSlurIntoNote (int offset, int length) noexcept
{
    if (numPending == 0)
        return;

    // A slur held while the sequence runs reaches the next sounding note, as the rests between
    // them carry it: whether the host's blocks left a block without a step between the two notes
    // must not decide whether the slur overlaps the next note.
    auto& last = pending[(size_t) numPending - 1];

    if (last.tie && ! last.sent)
        last.remaining = juce::jmax (last.remaining, offset + length);
}

void NoteOutputTracker::resolveOverlaps (int& note, int length, int offset, bool tie) noexcept
{
    const auto cut = juce::jmax (offset - gapSamples, 0);
    const auto newEnd = juce::jmax (offset + minNoteSamples, offset + length - endMargin);

    for (int i = 0; i < numPending; ++i)
    {
        auto& p = pending[(size_t) i];

        if (p.sent)
            continue;

        if (! p.tie)
        {
            // Monophonic: the sounding note ends gapSamples + 1 before the new note-on, or at the
            // block's first sample when the new note starts within its first samples.
            p.remaining = juce::jmin (p.remaining, cut);
        }
        else if (p.note == note)
        {
            // A slur into the same key: no new note-on; the held note now ends where the new
            // note would have ended (measured from the new note, whatever the block start).
            note = -1;
            p.remaining = newEnd;
            p.tie = tie;
        }
        else if (p.remaining >= offset + length)
        {
            // A slur into another key overlaps it for a quarter of the new note's length.
            p.remaining = offset + (int) (length * 0.25);
        }
    }
}

void NoteOutputTracker::writeNoteOffsDueAt (juce::MidiBuffer& midiOut, int offset, int numSamples) noexcept
{
    // MidiBuffer keeps insertion order within a sample; a note-off due on the note-on's own
    // sample is written now so that it cannot end the new note.
    for (int i = 0; i < numPending; ++i)
    {
        auto& p = pending[(size_t) i];

        if (! p.sent && p.remaining <= numSamples && juce::jmax (p.remaining - 1, 0) == offset)
        {
            MidiNoteBytes::writeNoteOff (midiOut, p.channel, p.note, offset);
            p.sent = true;
        }
    }
}

void NoteOutputTracker::addPending (const PendingNoteOff& entry) noexcept
{
    jassert (numPending < capacity);

    if (numPending < capacity)
        pending[(size_t) numPending++] = entry;
}

void NoteOutputTracker::collectDueNoteOffs (std::vector<NoteOffEvent>& noteOffs, int numSamples) noexcept
{
    numDue = 0;
    int kept = 0;

    for (int i = 0; i < numPending; ++i)
    {
        auto p = pending[(size_t) i];
        const auto r = p.remaining;
        p.remaining = r - numSamples;

        if (p.remaining <= 0)
        {
            const auto sample = juce::jmax (r - 1, 0);
            noteOffs.push_back ({ p.note, sample, p.id }); // the caller reserves `capacity` entries
            due[(size_t) numDue++] = { p.note, sample, p.channel, p.sent };
            continue;
        }

        p.sent = false;
        pending[(size_t) kept++] = p;
    }

    numPending = kept;
}

void NoteOutputTracker::writeDueNoteOffs (juce::MidiBuffer& midiOut) const noexcept
{
    for (int i = 0; i < numDue; ++i)
    {
        const auto& d = due[(size_t) i];

        if (! d.sent)
            MidiNoteBytes::writeNoteOff (midiOut, d.channel, d.note, d.sampleOffset);
    }
}

void NoteOutputTracker::allNotesOff (juce::MidiBuffer& midiOut, juce::uint16 moreChannels) const noexcept
{
    std::array<bool, numChannels> used {};
    used[(size_t) MidiNoteBytes::statusChannel (midiChannel)] = true;

    for (int c = 0; c < numChannels; ++c)
        if (((moreChannels >> c) & 1) != 0)
            used[(size_t) c] = true;

    for (int i = 0; i < numPending; ++i)
        used[(size_t) MidiNoteBytes::statusChannel (pending[(size_t) i].channel)] = true;

    for (int c = 0; c < numChannels; ++c)
        if (used[(size_t) c])
            for (int key = 0; key < numKeys; ++key)
                MidiNoteBytes::writeNoteOff (midiOut, c + 1, key, 0);
}

void NoteOutputTracker::reset() noexcept
{
    numPending = 0;
    numDue = 0;
    lastEventId = 0;
}

size_t NoteOutputTracker::maxMidiBytesPerBlock (int maxNoteEvents) noexcept
{
    // JUCE stores each event as a sample position, a size and the message bytes; 16 bytes per
    // event is a safe upper bound. Worst block: every note-on, every pending note-off, and an
    // all-notes-off on all 16 channels.
    constexpr size_t bytesPerEvent = 16;
    const auto events = (size_t) juce::jmax (0, maxNoteEvents) + 2 * (size_t) capacity + (size_t) (numChannels * numKeys);
    return events * bytesPerEvent;
}
