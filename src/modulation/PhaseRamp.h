#pragma once

#include <cmath>

#include <juce_dsp/juce_dsp.h>

#include "common/FloorOf.h"

/** The phase accumulator of a periodic modulator: a phase 0..1 that advances by rate / sample
    rate per sample, with a rate that either jumps or glides linearly over 10 ms. Float for the
    LFOs and the sample-and-hold, double for the step LFO.
    Holds no buffer: it writes into the caller's block. prepare runs on the message thread,
    everything else on the audio thread. */
template <typename Sample>
class PhaseRamp
{
public:
    static constexpr Sample minSampleRate = 1000;
    static constexpr Sample minBpm = 10;
    static constexpr int minBlockLimit = 16;

    PhaseRamp() noexcept { rate.setCurrentAndTargetValue ((Sample) 0.1); }

    /** Takes the largest block given (at least 16 samples) as the most one call advances, sets the
        glide length and phase 0. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = juce::jmax (minSampleRate, (Sample) spec.sampleRate);
        inverseSampleRate = (Sample) 1 / sampleRate;
        rate.reset ((double) sampleRate, 0.01);
        blockLimit = juce::jmax (minBlockLimit, (int) spec.maximumBlockSize);
        phase = 0;
        samplesPerBeat = sampleRate * 60 / bpm;
    }

    /** The tempo, limited to at least 10 bpm. */
    void setBpm (Sample newBpm) noexcept
    {
        bpm = std::isfinite (newBpm) ? juce::jmax (newBpm, minBpm) : (Sample) 120;
        samplesPerBeat = sampleRate * 60 / bpm;
    }

    /** Glides to hz over the glide length. */
    void setTargetRate (Sample hz) noexcept { rate.setTargetValue (finiteRate (hz)); }

    /** Jumps to hz at once. */
    void setRateNow (Sample hz) noexcept { rate.setCurrentAndTargetValue (finiteRate (hz)); }

    Sample getTargetRate() const noexcept { return rate.getTargetValue(); }
    Sample getSampleRate() const noexcept { return sampleRate; }
    Sample getBpm() const noexcept { return bpm; }

    /** Sets the phase from the host position, so that a synced ramp stays on the grid. */
    void syncToPpq (double ppq) noexcept
    {
        const auto cycles = ppq * (double) samplesPerBeat * (double) rate.getTargetValue() / (double) sampleRate;
        phase = std::isfinite (cycles) ? (Sample) (cycles - floorOf (cycles)) : (Sample) 0;

        if (phase >= (Sample) 1)
            phase = 0;
    }

    /** Writes numSamples phases into the block's first channel (and its second one, when it has
        two), advancing the phase. Returns whether the phase wrapped during the block. */
    bool process (juce::dsp::AudioBlock<Sample> block, int numSamples) noexcept
    {
        numSamples = juce::jmin (numSamples, (int) block.getNumSamples(), blockLimit);

        if (numSamples <= 0 || block.getNumChannels() == 0)
            return false;

        const auto startPhase = phase;
        auto* out = block.getChannelPointer (0);

        if (! rate.isSmoothing() && phaseOffset >= 0)
        {
            // Each phase from the block's start rather than from its neighbour: no chain of
            // dependent additions, so the loop vectorises.
            const auto increment = rate.getTargetValue() * inverseSampleRate;
            const auto start = startPhase + phaseOffset;

            for (int j = 0; j < numSamples; ++j)
                out[j] = fractionOf (start + (Sample) j * increment);

            phase = wrap ((Sample) numSamples * increment + startPhase);
        }
        else
        {
            for (int j = 0; j < numSamples; ++j)
            {
                out[j] = withOffset (phase);
                phase = wrap (phase + rate.getNextValue() * inverseSampleRate);
            }
        }

        writeSecondChannel (block, numSamples);
        return phase < startPhase;
    }

    /** Advances the phase over numSamples exactly as process would, without writing the phases
        (for a clock whose phases nobody reads). Returns whether the phase wrapped. */
    bool advance (int numSamples) noexcept
    {
        numSamples = juce::jmin (numSamples, blockLimit);

        if (numSamples <= 0)
            return false;

        const auto startPhase = phase;

        if (! rate.isSmoothing())
        {
            const auto increment = rate.getTargetValue() * inverseSampleRate;
            phase = wrap ((Sample) numSamples * increment + startPhase);
        }
        else
        {
            for (int j = 0; j < numSamples; ++j)
                phase = wrap (phase + rate.getNextValue() * inverseSampleRate);
        }

        return phase < startPhase;
    }

    /** Advances the phase over numSamples exactly as process would and returns only the phase
        (with the offset) that process would have written at sample index. */
    Sample advanceReading (int numSamples, int index) noexcept
    {
        numSamples = juce::jmin (numSamples, blockLimit);
        index = juce::jlimit (0, juce::jmax (0, numSamples - 1), index);
        auto p = phase;
        auto result = withOffset (p);

        if (numSamples <= 0)
            return result;

        if (! rate.isSmoothing())
        {
            const auto increment = rate.getTargetValue() * inverseSampleRate;

            for (int j = 0; j < index; ++j)
                p = wrap (p + increment);

            result = withOffset (p);
            phase = wrap ((Sample) numSamples * increment + phase);
            return result;
        }

        for (int j = 0; j < numSamples; ++j)
        {
            if (j == index)
                result = withOffset (p);

            p = wrap (p + rate.getNextValue() * inverseSampleRate);
        }

        phase = p;
        return result;
    }

    bool synced = false;
    Sample phase = 0;       /**< 0 <= phase < 1 */
    Sample phaseOffset = 0; /**< added to the phase on output */
    Sample secondOffset = 0;

private:
    /** v modulo 1. A phase plus one increment (or one offset) lies in 0..2, where taking 1 off
        gives the same bits as fmod (the subtraction is exact) at a fraction of its cost. */
    static Sample wrap (Sample v) noexcept
    {
        if (v >= 0 && v < 2)
            return v >= 1 ? v - 1 : v;

        const auto w = std::fmod (v, (Sample) 1);
        return w < 0 ? w + 1 : w;
    }

    /** v modulo 1 for 0 <= v < 2^31, without a branch. */
    static Sample fractionOf (Sample v) noexcept { return v - (Sample) (int) v; }

    static Sample finiteRate (Sample hz) noexcept { return std::isfinite (hz) ? std::abs (hz) : (Sample) 0; }

    Sample withOffset (Sample p) const noexcept { return phaseOffset != 0 ? wrap (p + phaseOffset) : p; }

    void writeSecondChannel (juce::dsp::AudioBlock<Sample> block, int numSamples) noexcept
    {
        if (block.getNumChannels() < 2)
            return;

        const auto* first = block.getChannelPointer (0);
        auto* second = block.getChannelPointer (1);

        for (int j = 0; j < numSamples; ++j)
            second[j] = secondOffset != 0 ? wrap (first[j] + secondOffset) : first[j];
    }

    int blockLimit = 0; // the most samples one call advances: none before prepare
    juce::SmoothedValue<Sample, juce::ValueSmoothingTypes::Linear> rate;
    Sample sampleRate = 48000;
    Sample inverseSampleRate = (Sample) 1 / (Sample) 48000;
    Sample samplesPerBeat = 24000;
    Sample bpm = 120;
};

/** Rise/fall one-pole smoother of at most two channels, for the smooth controls. [audio thread] */
class LagSmoother
{
public:
    void setSampleRate (float newRate) noexcept { sampleRate = newRate; }

    void setCoefficients (float rise, float fall) noexcept
    {
        riseCoefficient = rise;
        fallCoefficient = fall;
    }

    /** 1 / max ((smooth^exponent * 0.597 + 0.003) * sampleRate, 10): a time constant of 3 ms to
        0.6 s, never shorter than 10 samples. */
    static float coefficientFor (float smooth, float exponent, float sampleRate) noexcept
    {
        const auto samples = (std::pow (smooth, exponent) * 0.597f + 0.003f) * sampleRate;
        return 1.0f / juce::jmax (samples, 10.0f);
    }

    /** Smooths the first numSamples samples of (at most) the first two channels in place. */
    void process (juce::dsp::AudioBlock<float> block, int numSamples) noexcept
    {
        const auto channels = juce::jmin ((int) block.getNumChannels(), 2);
        numSamples = juce::jmin (numSamples, (int) block.getNumSamples());

        for (int c = 0; c < channels; ++c)
        {
            auto* data = block.getChannelPointer ((size_t) c);
            auto s = state[c];

            // Coefficients in locals (the data could alias them), and no branch when they agree.
            const auto rise = riseCoefficient, fall = fallCoefficient;

            if (rise == fall)
            {
                // The same pole written so that only one multiply and one add wait on s.
                const auto keep = 1.0f - rise;

                for (int j = 0; j < numSamples; ++j)
                    data[j] = s = keep * s + rise * data[j];
            }
            else
            {
                for (int j = 0; j < numSamples; ++j)
                {
                    const auto x = data[j];
                    s += (s < x ? rise : fall) * (x - s);
                    data[j] = s;
                }
            }

            state[c] = std::abs (s) < 1.0e-8f ? 0.0f : s;
        }
    }

    float getState (int channel) const noexcept { return state[juce::jlimit (0, 1, channel)]; }

private:
    float sampleRate = 1000.0f;
    float state[2] {};
    float riseCoefficient = 0.001f;
    float fallCoefficient = 0.001f;
};
