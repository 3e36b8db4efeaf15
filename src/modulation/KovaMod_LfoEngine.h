#pragma once

#include <array>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/LfoParams.h"
#include "modulation/PhaseRamp.h"

/** The LFO of a modulation unit (type 0): one of eight waves at a free or tempo-synced rate,
    then invert, square, saturate, jitter, smooth, width, offset and clip, in that order.
    Reads its unit's LfoParams every block and publishes its phase through the record's atomic. */
class KovaMod_LfoEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int numWaves = 8;

    /** The shape numbers of the eight waves: bell, triangle, ramp up, S-ramp up, zigzag, soft
        square, three levels, four levels (the order of the LFO panel's wave list). */
    static constexpr std::array<int, numWaves> waveShapes { 0, 2, 6, 7, 12, 15, 19, 20 };

    KovaMod_LfoEngine (LfoParams& record, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void buildWaveTables() override;
    void syncPhaseToPpq (float ppq) noexcept override;
    void setBpm (float bpm) noexcept override;
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;
    /** Skips a block unless jitter or smoothing is on (both carry per-sample state). */
    bool advanceUnread (float ppq, bool playing, int loopRestartSample, bool loopPending, int numSamples) noexcept override;
    void seedRandom (juce::int64 seed) noexcept override;
    /** The wave's phases and the jitter's phases. */
    ModScratch::Needs scratchNeeds() const noexcept override { return { numWorkChannels, 0 }; }

    float getPhase() const noexcept { return ramp.phase; }
    float getRate() const noexcept { return ramp.getTargetRate(); }

private:
    enum WorkChannel { phaseChannel, jitterPhaseChannel, numWorkChannels };

    void updateRate() noexcept;
    /** The clock's part of a block: sync, phase offset and rate. */
    void moveClock (float ppq, bool playing, int numSamples, float* phases) noexcept;
    void setJitter (float jit) noexcept;
    void addJitter (float* out, int numSamples) noexcept;

    LfoParams& params;
    std::array<const ShapeTable*, numWaves> waves {};
    PhaseRamp<float> ramp;

    // Jitter: its own ramp, segments between random levels, and a buffer that keeps what the
    // previous block left in it (so it is the engine's own, never scratch).
    PhaseRamp<float> jitterRamp;
    juce::AudioBuffer<float> jitterBuffer { 1, 0 };
    float jitterStart = 0.0f;
    float jitterTarget = 0.0f;
    float lastJitterPhase = 0.0f;
    float jitterAmount = 0.0f;
    juce::Random jitterRandom;

    LagSmoother smoother;

    /** What the ramp's rate was last worked out from; a block whose settings and tempo match it
        keeps the rate (the conversion costs two logarithms and an exponential). */
    struct RateInputs
    {
        bool synced = false;
        float setting = -1.0f; // never a limited setting: the first block works the rate out
        float bpm = 0.0f;

        bool operator== (const RateInputs& o) const noexcept { return synced == o.synced && setting == o.setting && bpm == o.bpm; }
    };

    RateInputs rateInputs;
};
