#include "engine/MidiRecorder.h"

#include <cmath>

namespace
{
constexpr double minBpm = 10.0;
constexpr double minRecorderSampleRate = 1000.0;
constexpr int maxRecordBars = 128;         // a record length of 0 also means 128 bars
constexpr double noteOnEndFraction = 0.9945; // of the last bar: no note-on starts later
constexpr double eventEndFraction = 0.9997;  // of the last bar: the take ends here
constexpr double fullLengthEndBars = 127.9999;
constexpr double closeMarginTicks = 10.0;  // a note closed by the end stops this far before it
constexpr double minNoteTicks = 0.05;      // a closed note still ends after its note-on
constexpr double alignLow = 0.1;           // host beat fractions strictly inside this range
constexpr double alignHigh = 0.9;          // re-anchor the take to the host's beat

int slotOf (const juce::uint8* bytes) noexcept { return (bytes[0] & 0x0f) * 128 + (bytes[1] & 0x7f); }
} // namespace

MidiRecorder::MidiRecorder (MidiRecData& m) : MidiRecorder (initialBpm, defaultTicksPerBar, m) {}

MidiRecorder::MidiRecorder (double initialTempo, double barTicks, MidiRecData& m)
    : model (m), bpm (initialTempo), ticksPerBar (barTicks)
{
    updateTicksPerSample();
    model.armed.onRaise = [this] { updateCaptureStorage (true); };

    // A flag raised before this recorder existed (a restored model) still finds storage.
    if (model.armed.load())
        updateCaptureStorage (true);
}

MidiRecorder::~MidiRecorder()
{
    model.armed.onRaise = nullptr;
}

void MidiRecorder::updateCaptureStorage (bool needed)
{
    // A take that starts while this claim is held gives up, which is right only while it would
    // find no storage or no arming: so the claim is taken only when there is work.
    if (needed == captureHasStorage.load())
        return;

    auto expected = (int) unclaimed;

    if (! captureClaim.compare_exchange_strong (expected, claimedForStorage))
        return;

    const juce::ScopeGuard letGo { [this] { captureClaim.store (unclaimed); } };
    reachHookPoint (HandOverHook::Point::storageClaimed);

    if (! needed)
        capture.events.reset();
    else if (capture.events == nullptr)
        capture.events = std::make_unique<Storage> ((size_t) maxEvents);

    captureHasStorage = capture.events != nullptr;
}

size_t MidiRecorder::getStorageBytes() const
{
    const juce::ScopedLock sl (lock);
    size_t bytes = 0;

    for (const auto* take : { &capture, &published })
        if (take->events != nullptr)
            bytes += take->events->capacity() * sizeof (Event);

    return bytes;
}

void MidiRecorder::prepare (const juce::dsp::ProcessSpec& newSetup) noexcept
{
    setup = newSetup;
    updateTicksPerSample();
}

void MidiRecorder::setBpm (double newBpm) noexcept
{
    if (! std::isfinite (newBpm))
        return;

    bpm = newBpm;
    updateTicksPerSample();
}

void MidiRecorder::updateTicksPerSample() noexcept
{
    const auto samplesPerBeat = 60.0 / juce::jmax (bpm, minBpm) * juce::jmax (setup.sampleRate, minRecorderSampleRate);
    ticksPerSample = ticksPerQuarterNote / samplesPerBeat;
}

//==============================================================================
void MidiRecorder::startTake() noexcept
{
    tryHandOver();
    takeSignal.store (1);
    recording = false;

    // A take still waiting for its hand-over is finished: it has used up this arming.
    if (publishPending())
        return;

    if (! model.armed.load())
    {
        dropTake();
        return;
    }

    reachHookPoint (HandOverHook::Point::takeSawArmed);

    if (! claimCapture())
        return;

    reachHookPoint (HandOverHook::Point::takeClaimed);
    beginTake();
    requestHandOver (clearPublished);
}

bool MidiRecorder::claimCapture() noexcept
{
    // One atomic step: from here on the message thread neither makes nor frees the storage, so
    // what the take finds now stays until it lets go. A take already running keeps its claim.
    auto expected = (int) unclaimed;

    if (! holdsCapture() && ! captureClaim.compare_exchange_strong (expected, claimedByTake))
        return false; // the message thread is making or freeing the storage at this moment

    if (capture.events != nullptr)
        return true;

    // Disarmed and freed meanwhile, or never made: there is nothing to record into.
    captureClaim.store (unclaimed);
    return false;
}

void MidiRecorder::dropTake() noexcept
{
    // Only the audio thread moves the claim away from a take while no publish is pending, so
    // what it reads here stays true until it lets go.
    if (! holdsCapture())
        return;

    capture.clear();
    captureClaim.store (unclaimed);
}

void MidiRecorder::reachHookPoint (HandOverHook::Point point) noexcept
{
    if (handOverHook != nullptr)
        handOverHook->reached (point);
}

void MidiRecorder::beginTake() noexcept
{
    model.takeReady.exchange (false);

    capture.clear();
    capture.valid = true;
    capture.tempoMicros = juce::jlimit (1, 0xffffff, (int) (60000.0 / juce::jmax (bpm, minBpm) * 1000.0));

    openNotes.fill (0);
    numOpenNotes = 0;
    recordTick = 0.0;

    const auto bars = juce::jlimit (0, maxRecordBars, model.recordLength.load());

    if (bars == 0)
    {
        noteOnEnd = (maxRecordBars - 1 + noteOnEndFraction) * ticksPerBar;
        eventEnd = fullLengthEndBars * ticksPerBar;
    }
    else
    {
        noteOnEnd = (bars - 1 + noteOnEndFraction) * ticksPerBar;
        eventEnd = (bars - 1 + eventEndFraction) * ticksPerBar;
    }

    recording = true;
}

void MidiRecorder::captureBlock (const juce::MidiBuffer& midiOut,
                                 juce::dsp::AudioBlock<const double> phases,
                                 double position,
                                 int numSamples) noexcept
{
    tryHandOver();

    if (! recording)
    {
        finishTake();
        return;
    }

    jassert (phases.getNumChannels() > 0 && (int) phases.getNumSamples() >= numSamples);
    const auto n = phases.getNumChannels() > 0 ? juce::jmin (numSamples, (int) phases.getNumSamples()) : 0;

    if (n <= 0)
        return;

    const auto* phase = phases.getChannelPointer (0);

    if (phase[n - 1] < 0.0)
        return;

    auto first = 0;

    while (phase[first] < 0.0)
        ++first;

    alignToBeat (position);

    for (const auto m : midiOut)
    {
        const auto tick = juce::jmax (0.0, recordTick + (m.samplePosition - first) * ticksPerSample);

        if (tick >= eventEnd)
        {
            closeOpenNotes (std::floor (eventEnd) - closeMarginTicks);
            recording = false;
            break;
        }

        addEvent (m, tick);
    }

    recordTick += (n - first) * ticksPerSample;
}

void MidiRecorder::alignToBeat (double position) noexcept
{
    const auto fraction = position - std::floor (position);

    if (! (fraction > alignLow && fraction < alignHigh))
        return;

    const auto beats = std::floor (recordTick / ticksPerQuarterNote);
    const auto samples = std::nearbyint ((beats + fraction) * ticksPerQuarterNote / ticksPerSample);
    recordTick = samples * ticksPerSample;
}

void MidiRecorder::addEvent (const juce::MidiMessageMetadata& m, double tick) noexcept
{
    const auto* bytes = m.data;
    const auto status = (int) bytes[0];

    // Only well-formed channel messages: the output of the sequencer and the effects.
    if (status < 0x80 || status >= 0xf0 || m.numBytes != juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]))
        return;

    const auto type = status & 0xf0;
    const auto isNoteOn = type == 0x90 && bytes[2] > 0;
    const auto isNoteOff = type == 0x80 || (type == 0x90 && bytes[2] == 0);

    if (isNoteOn)
    {
        // Room for the note-on and for the note-off that may have to close it.
        if (tick >= noteOnEnd || capture.numEvents + numOpenNotes + 2 > maxEvents)
            return;

        const auto slot = slotOf (bytes);
        ++openNotes[(size_t) slot];
        ++numOpenNotes;
        lastNoteOnTick[(size_t) slot] = tick;
    }
    else if (isNoteOff && openNotes[(size_t) slotOf (bytes)] > 0)
    {
        --openNotes[(size_t) slotOf (bytes)];
        --numOpenNotes;
    }
    else if (capture.numEvents + numOpenNotes + 1 > maxEvents)
    {
        return;
    }

    append (bytes, m.numBytes, tick);
}

void MidiRecorder::append (const juce::uint8* bytes, int size, double tick) noexcept
{
    jassert (capture.numEvents < maxEvents);
    auto& e = (*capture.events)[(size_t) capture.numEvents++];
    e.tick = tick;
    e.size = (juce::uint8) size;
    std::copy (bytes, bytes + size, e.bytes);
}

double MidiRecorder::stopClosingTick() const noexcept
{
    // Where the recording stopped, but never later than a complete take would close its notes.
    return juce::jmin (std::floor (eventEnd) - closeMarginTicks, recordTick);
}

void MidiRecorder::closeOpenNotes (double closeTick) noexcept
{
    for (int slot = 0; slot < numNoteSlots && numOpenNotes > 0; ++slot)
    {
        const juce::uint8 off[3] { (juce::uint8) (0x80 | (slot / 128)), (juce::uint8) (slot % 128), 0 };

        for (; openNotes[(size_t) slot] > 0; --openNotes[(size_t) slot], --numOpenNotes)
            append (off, 3, juce::jmax (closeTick, lastNoteOnTick[(size_t) slot] + minNoteTicks));
    }
}

void MidiRecorder::finishTake() noexcept
{
    if (publishPending())
    {
        tryHandOver();
        return;
    }

    if (recording)
    {
        closeOpenNotes (stopClosingTick());
        recording = false;
    }

    if (! model.armed.load())
    {
        dropTake(); // a take disarmed before its end is dropped
        return;
    }

    if (holdsCapture() && capture.valid)
        requestHandOver (publishCapture); // disarms and lets go of the capture once handed over
    else
        model.armed.exchange (false);
}

//==============================================================================
void MidiRecorder::requestHandOver (int flags) noexcept
{
    pendingHandOver.fetch_or (flags);
    tryHandOver();
}

void MidiRecorder::tryHandOver() noexcept
{
    if (pendingHandOver.load() == 0)
        return;

    const juce::ScopedTryLock sl (lock);

    if (sl.isLocked())
        completeHandOver();
}

void MidiRecorder::completeHandOver() noexcept
{
    // The flags are lowered only once the work is done, so the audio thread keeps its hands off
    // the capture until a publish has really swapped it out.
    const auto flags = pendingHandOver.load();

    if ((flags & clearPublished) != 0)
        published.clear();

    if ((flags & publishCapture) != 0)
    {
        std::swap (capture, published);
        capture.clear();
        captureHasStorage = capture.events != nullptr;
        model.takeReady.exchange (true);
        takeSignal.store (0);
        model.armed.exchange (false);

        // Before the pending flags fall, so that a take start which finds no publish pending also
        // finds the claim free.
        captureClaim.store (unclaimed);
    }

    pendingHandOver.fetch_and (~flags);
}

void MidiRecorder::publishToValues()
{
    {
        const juce::ScopedLock sl (lock);

        if (pendingHandOver.load() != 0)
            completeHandOver();

        if (! published.valid)
            published.events.reset();
    }

    updateCaptureStorage (model.armed.load());
    model.takeValue.setValue (takeSignal.load());
}

juce::MidiMessageSequence MidiRecorder::copyPublishedTake() const
{
    const juce::ScopedLock sl (lock);
    juce::MidiMessageSequence take;

    if (! published.valid)
        return take;

    take.addEvent (juce::MidiMessage::tempoMetaEvent (published.tempoMicros), 0.0);

    for (int i = 0; i < published.numEvents; ++i)
    {
        const auto& e = (*published.events)[(size_t) i];
        take.addEvent (juce::MidiMessage (e.bytes, (int) e.size, e.tick));
    }

    return take;
}
