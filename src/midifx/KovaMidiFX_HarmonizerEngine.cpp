/*
 * Works out once per call which voices sound, then applies that one list to every sequencer note
 * and every echo note already present. Modulation is therefore read at a single sample for the
 * whole call, not per note. With no sounding voice, both note lists stay untouched.
 */
#include "midifx/KovaMidiFX_HarmonizerEngine.h"

#include "midifx/FxMath.h"

namespace
{
constexpr float maxRatio = 2.0f;
} // namespace

bool KovaMidiFX_HarmonizerEngine::buildVoices (ModSourceView modBlock, int sample) noexcept
{
    numVoices = 0;

    for (int v = 0; v < MidiFxHarmonizerData::numVoices; ++v)
    {
        const auto& pshift = model.pshift[(size_t) v];
        const auto& ratio = model.vel[(size_t) v];

        // Whole steps only: 7.9 reads as 7.
        auto interval = FxMath::truncateLimited (pshift.value.load(), -maxInterval, maxInterval);
        auto level = ratio.value.load();

        // Modulation spans the full interval range: an amount of 0.5 adds 18, turning 7 into 25.
        if (pshift.modActive.load())
            interval = FxMath::nearestLimited ((double) slotAmount (pshift, modBlock, sample) * maxInterval + interval,
                                               -maxInterval, maxInterval);

        if (ratio.modActive.load())
            level = FxMath::limitOrLow (0.0f, maxRatio, slotAmount (ratio, modBlock, sample) + ratio.value.load());

        // An interval of 0 would only double the source note, so it takes no place in the list.
        if (interval != 0 && level > 0.0f && numVoices < voiceCapacity)
            voices[(size_t) numVoices++] = { level, interval };
    }

    return numVoices > 0;
}

void KovaMidiFX_HarmonizerEngine::addVoices (std::vector<FxNote>& list, int sourceId, int sampleOffset, float velocity, int note) const noexcept
{
    for (int i = 0; i < numVoices; ++i)
    {
        // Pitches past the MIDI range are held at its edge, not dropped: note 120 with interval 12
        // gives 127.
        const auto& voice = voices[(size_t) i];
        // Level 2 at velocity 0.8 is cut from 1.6 to 1. The floor of 0.001 is still silent (0.127
        // rounds to 0), so zero or NaN products are dropped below.
        const auto v = FxMath::limitOrLow (0.001f, 1.0f, voice.level * velocity);

        // A voice of a muted note stays silent.
        if (! FxMath::isSilentVelocity (v))
            addFxNote (list, { sourceId, sampleOffset, v, juce::jlimit (0, 127, note + voice.interval) });
    }
}

void KovaMidiFX_HarmonizerEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load() || result.noteEvents.empty())
        return;

    if (! buildVoices (context.modBlock, modulationIndex (result.noteEvents, context.numSamples)))
        return;

    // Entries with a negative note or offset get no voices.
    for (const auto& e : result.noteEvents)
        if (e.note >= 0 && e.sampleOffset >= 0)
            addVoices (result.addedNotes, e.id, e.sampleOffset, e.velocity, e.note);

    // The voices appended here are not harmonised again.
    const auto numEchoes = result.echoNotes.size();

    for (size_t i = 0; i < numEchoes; ++i)
    {
        // Copied, not referenced: addVoices appends to this same vector, and growth would
        // invalidate a reference into it.
        const auto echo = result.echoNotes[i];

        if (echo.note >= 0 && echo.sampleOffset >= 0)
            addVoices (result.echoNotes, echo.sourceId, echo.sampleOffset, echo.velocity, echo.note);
    }
}
