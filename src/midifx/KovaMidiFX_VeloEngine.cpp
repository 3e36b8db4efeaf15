/*
 * Reshapes the velocity of each note in the target range: a random offset first, then the curve. A
 * pass takes a waiting curve, works out one spread and one range for the whole block, and sends
 * the matching notes through reshape. The curve and the generator's state carry over from block to
 * block.
 */
#include "midifx/KovaMidiFX_VeloEngine.h"

#include <algorithm>
#include <cmath>

#include "midifx/FxMath.h"

namespace
{
// Slightly more than one MIDI velocity step (1/127): with the upper end at 1, velocity 1 is inside.
constexpr float rangeMargin = 0.008f;

float modulated (const KovaMidiFxProcBase& fx, const ModulatableValue& v, ModSourceView modBlock, int sample) noexcept
{
    return fx.modulationAmount (modBlock, v.source[0].load(), v.depth[0].load(), v.source[1].load(), v.depth[1].load(), sample);
}
} // namespace

KovaMidiFX_VeloEngine::VelocityCurve::VelocityCurve() noexcept
{
    for (int i = 0; i < MidiFxVeloData::curveSize; ++i)
        table[(size_t) i] = (float) i / scale;

    // The guard entry gives lookup a valid k + 1 at the last curve point.
    table.back() = table.front();
}

float KovaMidiFX_VeloEngine::VelocityCurve::lookup (float x) const noexcept
{
    if (isIdentity)
        return FxMath::limitOrLow (0.0f, 1.0f, x);

    const auto i = FxMath::limitOrLow (0.0f, 1.0f, x) * scale;
    // For x = 1, i is curveSize - 1, which is also the highest k; the fraction is then 0 and the
    // guard entry adds nothing.
    const auto k = juce::jlimit (0, numEntries - 2, (int) i);
    const auto a = table[(size_t) k];
    const auto y = interpolate ? a + (table[(size_t) k + 1] - a) * (i - (float) k) : a;
    return FxMath::limitOrLow (0.0f, 1.0f, y);
}

void KovaMidiFX_VeloEngine::VelocityCurve::setTable (const MidiFxVeloData::Curve& source) noexcept
{
    std::copy (source.begin(), source.end(), table.begin());
    table.back() = table.front();
    isIdentity = false;
}

//==============================================================================
KovaMidiFX_VeloEngine::KovaMidiFX_VeloEngine (MidiFxVeloData& data) noexcept : model (data)
{
    random.setSeedRandomly();
}

KovaMidiFX_VeloEngine::Range KovaMidiFX_VeloEngine::targetRange (ModSourceView modBlock) const noexcept
{
    Range r;
    r.lower = model.rngLo.value.load();
    r.upper = juce::jmax (model.rngHi.value.load() + rangeMargin, r.lower);

    // Modulated ends follow the sources' block maxima.
    if (model.rngHi.modActive.load())
    {
        r.upper = FxMath::limitOrLow (0.0f, 1.0f, modulated (*this, model.rngHi, modBlock, -1) + r.upper + rangeMargin);
        r.lower = juce::jmin (r.upper, model.rngLo.value.load());
    }

    if (model.rngLo.modActive.load())
    {
        r.lower = FxMath::limitOrLow (0.0f, 1.0f, modulated (*this, model.rngLo, modBlock, -1) + r.lower);
        // Raising the upper end along with the lower one leaves at worst an empty range, since
        // contains excludes the upper end.
        r.upper = juce::jmax (r.lower, r.upper);
    }

    return r;
}

float KovaMidiFX_VeloEngine::spreadAmount (const MidiFxContext& context, const std::vector<NoteEvent>& noteEvents) const noexcept
{
    auto r = model.rnd.value.load();

    if (model.rnd.modActive.load())
        r = FxMath::limitOrLow (0.0f, 1.0f, r + modulated (*this, model.rnd, context.modBlock, modulationIndex (noteEvents, context.numSamples)));

    // The exponent makes low settings finer: 0.5 becomes about 0.41.
    return std::pow (FxMath::finiteOrZero (r), 1.3f);
}

float KovaMidiFX_VeloEngine::reshape (float velocity, float spread) noexcept
{
    // The draw is centred, so a spread of 0.4 moves the velocity by up to 0.2 either way. Without
    // spread no number is drawn.
    const auto v = spread > 0.0f ? FxMath::limitOrLow (0.0f, 1.0f, velocity + (random.nextFloat() - 0.5f) * spread)
                                 : velocity;
    return curve.lookup (v);
}

void KovaMidiFX_VeloEngine::processNotes (const MidiFxContext& context, MidiFxResult& result) noexcept
{
    if (! model.on.load())
        return;

    // A curve that cannot be taken now waits for a later block.
    if (const auto* taken = model.takeCurve())
        curve.setTable (*taken);

    const auto spread = spreadAmount (context, result.noteEvents);
    const auto range = targetRange (context.modBlock);

    // The range is tested against the velocity as it arrives, before spread and curve change it.
    for (auto& e : result.noteEvents)
        if (e.note >= 0 && e.sampleOffset >= 0 && range.contains (e.velocity))
            e.velocity = reshape (e.velocity, spread);

    for (auto* list : { &result.addedNotes, &result.echoNotes })
        for (auto& n : *list)
            if (n.note >= 0 && n.sourceId >= 0 && range.contains (n.velocity))
                n.velocity = reshape (n.velocity, spread);
}
