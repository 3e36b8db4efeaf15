#include "modulation/KovaMod_MacroEngine.h"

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

    for (auto& glide : glides)
        glide.reset (newSpec.sampleRate, (double) glideSeconds);
}

void KovaMod_MacroEngine::generate (juce::dsp::AudioBlock<float> output, float, bool, int, bool, int numSamples) noexcept
{
    const auto n = usableSamples (output, numSamples);
    const auto channels = juce::jmin ((int) output.getNumChannels(), numMacros);

    for (int k = 0; k < channels; ++k)
    {
        const auto value = readLimited (params.value[(size_t) k], 0.0f, 1.0f);
        auto* y = output.getChannelPointer ((size_t) k);

        if (k >= numGliding)
        {
            juce::FloatVectorOperations::fill (y, value, n);
            continue;
        }

        auto& glide = glides[(size_t) k];

        if (value != glide.getTargetValue())
            glide.setTargetValue (value);

        if (! glide.isSmoothing())
        {
            juce::FloatVectorOperations::fill (y, glide.getTargetValue(), n);
            continue;
        }

        for (int j = 0; j < n; ++j)
            y[j] = glide.getNextValue();
    }
}
