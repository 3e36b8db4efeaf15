#pragma once

#include <array>

#include "common/ModSourceBuffer.h"
#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/MacroParams.h"

/** Turns the eight macro values into the eight macro channels: macros 1-4 (knobs) glide to a
    new value over about 10 ms, macros 5-8 (buttons) switch at once. */
class KovaMod_MacroEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int numMacros = MacroParams::numMacros;
    static constexpr int numGliding = 4;

    explicit KovaMod_MacroEngine (MacroParams& record);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void setBpm (float) noexcept override {}

    /** Fills numSamples samples of the block's eight channels with macros 1..8. */
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;

    /** Makes numSamples samples of the eight macro channels of sources from firstChannel on:
        a macro at rest is one constant, a gliding one is filled. */
    void render (ModSourceBuffer& sources, int firstChannel, int numSamples) noexcept;

    /** Samples a glide takes: floor (sampleRate * 0.01f), 479 at 48 kHz. */
    int getGlideLength() const noexcept { return glideLength; }

private:
    /** Takes macro k's value (raw, as the record holds it); returns true with the value in steady
        when it does not move over the block, false when it glides. */
    bool isSteady (int k, float raw, float& steady) noexcept;
    void glide (int k, float* y, int numSamples) noexcept;

    /** A macro found at rest, and the record's bits it was found from: while the record holds the
        same bits, the macro stays at that value (a knob at rest moves neither value nor glide). */
    struct Rest
    {
        bool known = false;
        juce::uint32 bits = 0;
        float value = 0.0f;
    };

    static juce::uint32 bitsOf (float x) noexcept;

    MacroParams& params;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numGliding> glides;
    std::array<Rest, numMacros> rests {};
    int glideLength = 0;
};
