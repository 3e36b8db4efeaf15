/*
 * Mutes targeted notes at random by setting their velocity to 0, leaving them in their lists. With
 * the effect on, a pass reseeds the generator, works out one chance and one pitch range, then
 * tests note events, added notes and echoes in that order. Only targeted notes consume a draw, so
 * under a fixed seed a note's result depends on the targeted notes before it.
 */
#include "midifx/KovaMidiFX_TrigChanceEngine.h"

#include "midifx/FxMath.h"

namespace
{
// Bounds far outside 0..128 compare like any larger value and keep the products finite.
constexpr int boundLimit = 1 << 20;

int pitchBound (float fraction) noexcept
{
    return FxMath::truncateLimited (127.0 * (double) fraction, -boundLimit, boundLimit);
}
} // namespace

KovaMidiFX_TrigChanceEngine::KovaMidiFX_TrigChanceEngine (MidiFxNoteChanceData& data) noexcept : model (data)
{
    keys.fill (true);
    random.setSeedRandomly();
}

void KovaMidiFX_TrigChanceEngine::copyKeysWhenChanged() noexcept
{
    // The flag is cleared before the keys are read, so one set during the copy survives and
    // triggers another copy in the next pass.
    if (! model.keysChanged.exchange (false))
        return;

    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = model.tarKey[k].load();
}

KovaMidiFX_TrigChanceEngine::PitchRange KovaMidiFX_TrigChanceEngine::targetRange (ModSourceView modBlock) const noexcept
{
    PitchRange r;
    r.lower = pitchBound (model.tarLo.value.load());
    // The upper end is exclusive, so 1 is added to keep the top note in: 1.0 gives 127, then 128.
    // An upper end under the lower one leaves an empty range.
    r.upper = juce::jmax (r.lower, 1 + pitchBound (model.tarHi.value.load()));

    // Modulated ends follow the sources' block maxima.
    if (model.tarHi.modActive.load())
    {
        const auto x = FxMath::limitOrLow (0.0f, 1.0f, model.tarHi.value.load() + slotAmount (model.tarHi, modBlock, -1));
        r.upper = 1 + pitchBound (x);
        r.lower = juce::jmin (r.lower, r.upper);
    }

    if (model.tarLo.modActive.load())
    {
        const auto x = FxMath::limitOrLow (0.0f, 1.0f, model.tarLo.value.load() + slotAmount (model.tarLo, modBlock, -1));
        r.lower = pitchBound (x);
        r.upper = juce::jmax (r.upper, r.lower);
    }

    return r;
}

bool KovaMidiFX_TrigChanceEngine::isTargeted (int note, PitchRange range) const noexcept
{
    // The sign test must come before the key lookup, as a negative remainder would index outside
    // keys.
    return note >= 0 && range.lower <= note && note < range.upper && keys[(size_t) (note % 12)];
}

void KovaMidiFX_TrigChanceEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    // Runs even while the effect is off, so the keys are current when it is switched on.
    copyKeysWhenChanged();

    if (! model.on.load())
        return;

    if (hasFixedSeed)
        random.setSeed (fixedSeed);
    else
        random.setSeedRandomly();

    auto chance = model.ch.value.load();

    if (model.ch.modActive.load())
        chance = FxMath::limitOrLow (0.0f, 1.0f, chance + slotAmount (model.ch, context.modBlock,
                                                                       modulationIndex (result.noteEvents, context.numSamples)));

    const auto range = targetRange (context.modBlock);

    // A NaN chance lets nothing through, like a chance below every draw.
    const auto passes = [&] { return random.nextFloat() <= chance; };

    for (auto& e : result.noteEvents)
        if (e.sampleOffset >= 0 && isTargeted (e.note, range) && ! passes())
            e.velocity = 0.0f;

    for (auto* list : { &result.addedNotes, &result.echoNotes })
        for (auto& n : *list)
            if (n.sourceId >= 0 && isTargeted (n.note, range) && ! passes())
                n.velocity = 0.0f;
}
