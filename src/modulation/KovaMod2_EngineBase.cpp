/*
 * Turns knob settings and tempo into modulation rates, and sets up the work memory and random
 * source that the modulator engines share. A synced knob picks a row of the division table, while
 * a free one runs on a logarithmic scale. The rate functions are static and keep no state, so they
 * depend on their arguments alone.
 */
#include "modulation/KovaMod2_EngineBase.h"

#include "modulation/LogInterpolate.h"

namespace
{
    // Bars per cycle and the factor of each division, slowest first. Dotted divisions use
    // 0.666667, not exactly 2/3.
    struct Division
    {
        float bars;
        float factor;
    };

    constexpr float dotted = 0.666667f;
    constexpr float triplet = 1.5f;

    constexpr Division divisions[KovaMod2_EngineBase::numSyncDivisions] {
        { 16.0f, 1.0f },         { 8.0f, 1.0f },          { 4.0f, 1.0f },
        { 2.0f, dotted },        { 4.0f, triplet },       { 2.0f, 1.0f },
        { 1.0f, dotted },        { 2.0f, triplet },       { 1.0f, 1.0f },
        { 0.5f, dotted },        { 1.0f, triplet },       { 0.5f, 1.0f },
        { 0.25f, dotted },       { 0.5f, triplet },       { 0.25f, 1.0f },
        { 0.125f, dotted },      { 0.25f, triplet },      { 0.125f, 1.0f },
        { 0.0625f, dotted },     { 0.125f, triplet },     { 0.0625f, 1.0f },
        { 0.03125f, dotted },    { 0.0625f, triplet },    { 0.03125f, 1.0f },
        { 0.015625f, dotted },   { 0.03125f, triplet },   { 0.015625f, 1.0f },
    };

    constexpr float lowestFreeRate = 0.01f;
    constexpr float syncedRateTrim = 1.0001f;
}

KovaMod2_EngineBase::KovaMod2_EngineBase (int unit)
    : unitIndex (unit)
{
}

void KovaMod2_EngineBase::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Reserves in whichever scratch is selected at this moment, so a shareScratch call has to come
    // before prepare.
    scratch().reserve (scratchNeeds(), (int) newSpec.maximumBlockSize);
}

void KovaMod2_EngineBase::seedRandom (juce::int64 seed) noexcept
{
    // From here on reseedRandomly leaves the sequence alone.
    seeded = true;
    random.setSeed (seed);
}

float KovaMod2_EngineBase::syncRateToHz (float choice, float tempo) noexcept
{
    const auto c = std::isfinite (choice) ? juce::jlimit (0.0f, 1.0f, choice) : 0.0f;
    // The factor just under 27 keeps a choice of 1 at index 26. A choice of 0.5 gives 13, the
    // half-bar triplet: 1.5 / (0.5 * 2 s) = 1.5 Hz at 120 bpm.
    const auto index = juce::jlimit (0, numSyncDivisions - 1, (int) (c * 26.9999f));
    // A bar is four quarter notes; an unusable tempo falls back to 120, which also avoids dividing
    // by zero.
    const auto barSeconds = 60.0f / (std::isfinite (tempo) && tempo > 0.0f ? tempo : 120.0f) * 4.0f;
    const auto& division = divisions[index];
    return division.factor / (division.bars * barSeconds);
}

float KovaMod2_EngineBase::freeRateHz (float setting, float hi) noexcept
{
    const auto x = std::isfinite (setting) ? juce::jlimit (0.0f, 1.0f, setting) : 0.0f;
    return logInterpolateF (x, lowestFreeRate, hi);
}

float KovaMod2_EngineBase::knobRateHz (bool synced, float setting, float bpm, float freeTopRate) noexcept
{
    return synced ? syncRateToHz (setting, bpm) * syncedRateTrim : freeRateHz (setting, freeTopRate);
}
