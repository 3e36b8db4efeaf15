/*
 * Repeats notes as delayed echoes and ends each echo after its source's length. processNotes
 * records taps for new notes and awaited sources for the sequencer notes among them, moves the
 * taps through the block and emits the echoes that fall due, leaving a pending note-off for each.
 * settleSources then gives new sources the key they finally sounded, or drops them with their gate
 * length; it has to run before processNoteOffs, which counts the remaining sources as settled.
 * processNoteOffs learns lengths from the block's note-offs and releases the echoes that have run
 * that long.
 */
#include "midifx/KovaMidiFX_NoteEchoEngine.h"

#include <algorithm>
#include <cmath>

#include "common/MidiNoteBytes.h"
#include "midifx/FxMath.h"

namespace
{
constexpr double stretchPerUnit = 0.3333; // the stretch and shift factor: 1 + value x 0.3333

template <typename List, typename Predicate>
void removeWhere (List& list, Predicate&& predicate) noexcept
{
    list.erase (std::remove_if (list.begin(), list.end(), predicate), list.end());
}

const NoteEvent* findNote (const std::vector<NoteEvent>& notes, int id) noexcept
{
    const auto it = std::find_if (notes.begin(), notes.end(), [id] (const NoteEvent& e) { return e.id == id; });
    return it != notes.end() ? &*it : nullptr;
}

// What the note output writes a note-on for.
bool sounds (const NoteEvent& e) noexcept
{
    return e.note >= 0 && e.lengthSamples >= 0 && MidiNoteBytes::velocityByte (e.velocity) > 0;
}

int gateLength (const NoteEvent* e) noexcept
{
    return e != nullptr ? juce::jmax (0, e->lengthSamples) : 0;
}

// Elapsed counters saturate at maxDelay instead of overflowing while a note is held for a long
// time.
int clampedInt (double x) noexcept
{
    return FxMath::truncateLimited (x, -KovaMidiFX_NoteEchoEngine::maxDelay, KovaMidiFX_NoteEchoEngine::maxDelay);
}
} // namespace

KovaMidiFX_NoteEchoEngine::KovaMidiFX_NoteEchoEngine (MidiFxNoteEchoData& data) : model (data)
{
    // Each push is guarded by the same capacity, so the lists never grow, and so never allocate,
    // on the audio thread.
    taps.reserve ((size_t) tapCapacity);
    sources.reserve ((size_t) sourceCapacity);
    pendingOffs.reserve ((size_t) pendingCapacity);
}

void KovaMidiFX_NoteEchoEngine::reset()
{
    taps.clear();
    sources.clear();
    // Drops the note-offs of echoes still sounding without writing them, so the caller has to end
    // those echoes itself.
    pendingOffs.clear();
    echoCounter = 0;
    advancedThisBlock = false;
    unsettledFrom = 0;
    recordedSinceSettle = false;
}

int KovaMidiFX_NoteEchoEngine::delaySamples (double samplesPerBeat) const noexcept
{
    double d = 0.0;

    if (model.sync.load())
    {
        const auto stime = FxMath::finiteOrZero (model.stime.load());
        const auto offset = FxMath::finiteOrZero (model.offset.load());
        // stime counts quarter beats from zero: at 24000 samples per beat, stime 3 with offset 0
        // gives 4 x 6000 = 24000 samples.
        d = ((double) stime + 1.0) * (samplesPerBeat * 0.25) * (1.0 + (double) offset * stretchPerUnit);
    }
    else
    {
        // 0.03 s at ftime 0 to about 1.0001 s at 1.
        const auto ftime = FxMath::limitOrLow (0.0f, 1.0f, model.ftime.load());
        const auto e = juce::dsp::FastMathApproximations::exp (std::log (20.0f) * ftime);
        // The curve is exponential, so short delays get more of the range: ftime 0.5 gives e of
        // about 4.47 and roughly 0.21 s.
        const auto seconds = ((e - 1.0f) / 19.0f * 9711.0f + 300.0f) * 0.0001f;
        d = (double) (float) (seconds * setup.sampleRate);
    }

    return juce::jmax (minDelay, FxMath::truncateLimited (d, 0, maxDelay));
}

//==============================================================================
void KovaMidiFX_NoteEchoEngine::addTap (int sourceId, float velocity, int note, int sampleOffset) noexcept
{
    // Length -1 means not yet known. The position starts at minus the sample offset, so adding the
    // block length leaves the samples since the note-on: offset 100 in a block of 512 becomes 412.
    // With the list full, the note gets no echoes.
    if ((int) taps.size() < tapCapacity)
        taps.push_back ({ sourceId, -1, velocity, note, 0, -sampleOffset });
}

void KovaMidiFX_NoteEchoEngine::recordTaps (const MidiFxResult& result) noexcept
{
    for (const auto& e : result.noteEvents)
    {
        if (e.note < 0 || e.sampleOffset < 0)
            continue;

        addTap (e.id, e.velocity, e.note, e.sampleOffset);

        // A source beyond the capacity is settled with its own gate length instead.
        if ((int) sources.size() < sourceCapacity)
            sources.push_back ({ -e.sampleOffset, e.id, -1, juce::jmax (0, e.lengthSamples) });

        recordedSinceSettle = true;
    }

    // Added notes end with their source step note: no source of their own.
    for (const auto& n : result.addedNotes)
    {
        // Without a source id nothing could tell the echoes when to end.
        if (n.note >= 0 && n.sourceId >= 0)
        {
            addTap (n.sourceId, n.velocity, n.note, n.sampleOffset);
            recordedSinceSettle = true;
        }
    }
}

void KovaMidiFX_NoteEchoEngine::emitEcho (EchoTap& tap, int step, float stepDelay, std::vector<FxNote>& echoNotes, int n) noexcept
{
    const auto pitchStep = FxMath::truncateLimited (model.pitch.load(), -127, 127);
    // The pitch step accumulates on the tap, even when the echo turns out silent: pitch 12 on note
    // 60 gives 72, then 84. The velocity below does not accumulate; each step scales the source's
    // own.
    tap.note = juce::jlimit (0, 127, tap.note + pitchStep);

    const auto velocity = FxMath::limitOrLow (0.001f, 1.0f, model.stepVel[(size_t) step].load() * tap.velocity);

    // A silent echo is neither sent nor remembered; an echo that could not be ended is not sent.
    if (FxMath::isSilentVelocity (velocity) || (int) pendingOffs.size() >= pendingCapacity)
        return;

    const auto id = ++echoCounter;
    // The tap's position is already at the block's end, so this steps back to the due sample: n
    // 512, position 412 and delay 300 give 400, which is the source's 100 plus 300.
    const auto offset = juce::jlimit (0, n - 1, clampedInt ((double) n + stepDelay - tap.position));

    // Elapsed is stored one block short because advanceElapsed adds n later in the same pass: 412
    // - 300 - 512 = -400 becomes 112, the samples from the echo to the block's end.
    if (addFxNote (echoNotes, { id, offset, velocity, tap.note }))
        pendingOffs.push_back ({ tap.sourceId, tap.length, id, clampedInt ((double) tap.position - stepDelay - n) });
}

void KovaMidiFX_NoteEchoEngine::advanceTaps (size_t first, std::vector<FxNote>& echoNotes, double samplesPerBeat, int n) noexcept
{
    const auto delay = delaySamples (samplesPerBeat);
    const auto echoes = FxMath::truncateLimited (model.repeat.load(), -1, numSteps - 1) + 1;

    for (auto i = first; i < taps.size(); ++i)
    {
        auto& tap = taps[i];
        tap.position += n;

        // Several echoes of one tap may fall into a block longer than the delay.
        while (tap.stepIndex < echoes)
        {
            const auto s = tap.stepIndex;
            // The lower limit keeps the factor just above zero: 1 - 3 x 0.3333 = 0.0001.
            const auto f = 1.0f + FxMath::limitOrLow (-3.0f, 45.0f, model.stepShift[(size_t) s].load()) * (float) stretchPerUnit;
            const auto stepDelay = f == 1.0f ? (float) delay : (float) delay * f;

            if ((float) tap.position < stepDelay)
                break;

            if (model.stepOn[(size_t) s].load())
                emitEcho (tap, s, stepDelay, echoNotes, n);

            // Every step keeps its place on the unshifted grid.
            ++tap.stepIndex;
            // Subtracts the plain delay, not stepDelay. With delay 1000 and a factor of 0.5 the
            // echo fires at 500 and leaves -500, so an unshifted next step still falls at 2000.
            tap.position -= delay;
        }
    }

    removeWhere (taps, [echoes] (const EchoTap& t) { return t.stepIndex >= echoes; });
}

void KovaMidiFX_NoteEchoEngine::advanceElapsed (size_t firstSource, size_t firstPending, int n) noexcept
{
    for (auto i = firstSource; i < sources.size(); ++i)
        sources[i].elapsed = clampedInt ((double) sources[i].elapsed + n);

    for (auto i = firstPending; i < pendingOffs.size(); ++i)
        pendingOffs[i].elapsed = clampedInt ((double) pendingOffs[i].elapsed + n);
}

void KovaMidiFX_NoteEchoEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load() || context.numSamples <= 0)
        return;

    // Time moves once per block: a later pass of the same block (another step, or the echo placed
    // twice) only brings its own new taps, sources and echoes up to the end of the block.
    const auto firstPass = ! advancedThisBlock;
    // Taken before recordTaps, so on a later pass these indexes point at the first entry that pass
    // adds.
    const auto tapsBefore = firstPass ? 0 : taps.size();
    const auto sourcesBefore = firstPass ? 0 : sources.size();
    const auto pendingBefore = firstPass ? 0 : pendingOffs.size();
    advancedThisBlock = true;

    if (! result.noteEvents.empty() || ! result.addedNotes.empty())
        recordTaps (result);

    if (! taps.empty())
        advanceTaps (tapsBefore, result.echoNotes, context.samplesPerBeat, context.numSamples);

    // Checked between passes, so ids keep rising within one pass. They start at 1, which leaves -1
    // free to mark a released echo.
    if (echoCounter >= maxEchoId)
        echoCounter = 0;

    // Has to follow advanceTaps, whose new pending entries still lack this block's samples.
    advanceElapsed (sourcesBefore, pendingBefore, context.numSamples);
}

//==============================================================================
void KovaMidiFX_NoteEchoEngine::applyLength (int sourceId, int length) noexcept
{
    for (auto& p : pendingOffs)
        if (p.sourceId == sourceId)
            p.length = length;

    for (auto& t : taps)
        if (t.sourceId == sourceId)
            t.length = length;
}

bool KovaMidiFX_NoteEchoEngine::isAwaited (int sourceId) const noexcept
{
    return std::any_of (sources.begin(), sources.end(), [sourceId] (const EchoSource& s) { return s.id == sourceId; });
}

void KovaMidiFX_NoteEchoEngine::settleSources (const std::vector<NoteEvent>& finalNotes) noexcept
{
    if (! recordedSinceSettle)
        return;

    recordedSinceSettle = false;

    // Only sources added since the last settling are looked up; the older ones already have their
    // key and may no longer be in finalNotes.
    for (auto i = juce::jmin (unsettledFrom, sources.size()); i < sources.size(); ++i)
    {
        auto& s = sources[i];
        const auto* e = findNote (finalNotes, s.id);

        if (e != nullptr && sounds (*e))
        {
            // The final key may differ from the recorded one, as effects running after the echo
            // can still change the note.
            s.key = e->note;
            continue;
        }

        // No note-on, so no note-off will name it.
        applyLength (s.id, gateLength (e));
        s.id = -1;
    }

    removeWhere (sources, [] (const EchoSource& s) { return s.id < 0; });
    unsettledFrom = sources.size();

    // Taps of added notes whose step note is not awaited (removed before the echo saw it).
    for (auto& t : taps)
        if (t.length < 0 && ! isAwaited (t.sourceId))
            applyLength (t.sourceId, gateLength (findNote (finalNotes, t.sourceId)));
}

void KovaMidiFX_NoteEchoEngine::endSourcesWithNoteOffs (const std::vector<NoteOffEvent>& noteOffs, int n) noexcept
{
    for (const auto& e : noteOffs)
    {
        for (auto& s : sources)
        {
            if (s.id < 0)
                continue;

            // The source's length: from its note-on to this note-off.
            const auto length = clampedInt ((double) s.elapsed - n + e.sampleOffset);

            if (s.id == e.sourceId)
            {
                applyLength (s.id, juce::jmax (0, length));
                s.id = -1;
            }
            else if (s.key >= 0 && s.key == e.note && length > 0)
            {
                // The note output tied it into the held note of its key, which ends now.
                applyLength (s.id, s.ownLength);
                s.id = -1;
            }
        }

        // Entries are only marked inside the loop and erased here, so the iteration stays valid
        // and the next note-off cannot match them again.
        removeWhere (sources, [] (const EchoSource& s) { return s.id < 0; });
    }
}

void KovaMidiFX_NoteEchoEngine::processNoteOffs (juce::MidiBuffer&,
                                                 std::vector<NoteOffEvent>& noteOffs,
                                                 std::vector<EchoNoteOff>& echoNoteOffs,
                                                 int,
                                                 int numSamples) noexcept
{
    const auto n = juce::jmax (0, numSamples);

    // Time passes for what waits while the effect is off or out of the order.
    if (! advancedThisBlock)
        advanceElapsed (0, 0, n);

    // Opens the next block: its first pass moves all entries again.
    advancedThisBlock = false;

    if (! sources.empty())
        endSourcesWithNoteOffs (noteOffs, n);

    unsettledFrom = sources.size();

    // Switching the effect off ends the sounding echoes at sample 0, even those whose length is
    // still unknown.
    const auto releaseAll = ! model.on.load();
    // Pushing only within capacity avoids allocating; a note-off that finds no room stays pending
    // and is tried again next block.
    const auto room = [&echoNoteOffs] { return echoNoteOffs.size() < echoNoteOffs.capacity(); };

    for (auto& p : pendingOffs)
    {
        const auto due = p.length >= 0 && p.elapsed >= p.length;

        if ((due || releaseAll) && room())
        {
            // Steps back from the block's end to the due sample: n 512, length 462 and elapsed 624
            // give 350. An overdue one is limited to sample 0.
            const auto sample = due ? juce::jlimit (0, juce::jmax (0, n - 1), clampedInt ((double) n + p.length - p.elapsed)) : 0;
            echoNoteOffs.push_back ({ sample, p.echoId });
            p.echoId = -1;
        }
    }

    removeWhere (pendingOffs, [] (const PendingEchoOff& p) { return p.echoId < 0; });
}
