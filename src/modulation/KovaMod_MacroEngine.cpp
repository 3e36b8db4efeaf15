/*
 * Turns the record's macro values into levels or per-sample ramps. Both generate and render put
 * each value through isSteady, which takes the new target and decides between a constant and a
 * call of glide. The glide state is shared by the two and moves only as samples are drawn from it,
 * while the rest cache serves render alone, so generate clears it. prepare has to come first, as
 * it gives the glides their length.
 */
#include "modulation/KovaMod_MacroEngine.h"

#include <cstring>

namespace
{
    // 10 ms given in single precision: one step fewer than an exact 0.01 s would give.
    constexpr float glideSeconds = 0.01f;
}

KovaMod_MacroEngine::KovaMod_MacroEngine (MacroParams& record)
    : params (record)
{
    for (auto& glide : glides)
        glide.setCurrentAndTargetValue (0.0f);
}

void KovaMod_MacroEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    KovaMod2_EngineBase::prepare (newSpec);
    glideLength = (int) std::floor ((double) glideSeconds * newSpec.sampleRate);

    // JUCE's reset also puts a glide straight on its target, so a ramp under way is cut short
    // here.
    for (auto& glide : glides)
        glide.reset (newSpec.sampleRate, (double) glideSeconds);

    rests.fill ({});
}

// Bits are compared instead of floats because a NaN never equals itself, so a record holding one
// would never be found at rest.
juce::uint32 KovaMod_MacroEngine::bitsOf (float x) noexcept
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &x, sizeof (x));
    return bits;
}

bool KovaMod_MacroEngine::isSteady (int k, float raw, float& steady) noexcept
{
    // An infinite value becomes 0, not 1, because the finite test comes before the limit.
    const auto value = juce::jlimit (0.0f, 1.0f, std::isfinite (raw) ? raw : 0.0f);

    // The buttons have no entry in glides, so they must return before it is indexed.
    if (k >= numGliding)
    {
        steady = value;
        return true;
    }

    auto& g = glides[(size_t) k];

    if (value != g.getTargetValue())
        g.setTargetValue (value);

    // This is the target even in mid-glide, so callers may use it only when the result is true.
    steady = g.getTargetValue();
    return ! g.isSmoothing();
}

void KovaMod_MacroEngine::glide (int k, float* y, int numSamples) noexcept
{
    auto& g = glides[(size_t) k];

    for (int j = 0; j < numSamples; ++j)
        y[j] = g.getNextValue();
}

void KovaMod_MacroEngine::generate (juce::dsp::AudioBlock<float> output, float, bool, int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);
    const auto channels = juce::jmin ((int) output.getNumChannels(), numMacros);
    // The glides may move below without render knowing, so it has to ask isSteady again
    // afterwards.
    rests.fill ({});

    for (int k = 0; k < channels; ++k)
    {
        auto* y = output.getChannelPointer ((size_t) k);

        if (float steady = 0.0f; isSteady (k, params.value[(size_t) k].load(), steady))
            juce::FloatVectorOperations::fill (y, steady, n);
        else
            glide (k, y, n);
    }
}

void KovaMod_MacroEngine::render (ModSourceBuffer& sources, int firstChannel, int numSamples) noexcept
{
    const auto n = juce::jlimit (0, juce::jmin (sources.getMaximumBlockSize(), (int) spec.maximumBlockSize), numSamples);
    const auto channels = juce::jmin (ModSourceBuffer::numChannels - firstChannel, numMacros);

    for (int k = 0; k < channels; ++k)
    {
        const auto raw = params.value[(size_t) k].load();
        auto& rest = rests[(size_t) k];

        // A macro that glides stays unknown and is asked again each block. At 48 kHz with
        // 128-sample blocks, a 479-sample glide ends inside the fourth block, and the fifth is a
        // constant.
        if (! rest.known || bitsOf (raw) != rest.bits)
        {
            float steady = 0.0f;
            rest.known = isSteady (k, raw, steady);
            rest.bits = bitsOf (raw);
            rest.value = steady;

            if (! rest.known)
            {
                glide (k, sources.startFilling (firstChannel + k), n);
                continue;
            }
        }

        sources.setConstant (firstChannel + k, rest.value);
    }
}
