#pragma once

#include <array>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/PhaseRamp.h"
#include "modulation/SahParams.h"

/** The sample-and-hold of a modulation unit (type 4): a sampling clock picks a value of a source
    wave (or noise) once per cycle and holds it; a lag smooths the steps. Both rates are free or
    tempo-synced. Reads its unit's SahParams every block and publishes two display samples there. */
class KovaMod_SahEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int numSourceWaves = 4;
    static constexpr int noiseWave = 4;
    static constexpr int displayStride = 256;

    /** Source waves 0..3: bell, triangle, ramp up, ramp down (then 4, noise). */
    static constexpr std::array<int, numSourceWaves> sourceShapeTypes { 0, 2, 6, 9 };

    KovaMod_SahEngine (SahParams& record, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void buildWaveTables() override;
    void syncPhaseToPpq (float ppq) noexcept override;
    void setBpm (float bpm) noexcept override;
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;

    float getSourceRate() const noexcept { return sourceRamp.getTargetRate(); }
    float getSamplingRate() const noexcept { return samplingRamp.getTargetRate(); }
    float getHeld() const noexcept { return held; }
    float getSourcePhaseOffset() const noexcept { return sourceRamp.phaseOffset; }

private:
    void updateSourceRate() noexcept;
    void updateRates() noexcept;
    float sourceHz() const noexcept;
    float samplingHz() const noexcept;
    void publishDisplay (const float* y, int n) noexcept;

    SahParams& params;
    std::array<const ShapeTable*, numSourceWaves> sourceShapes {};
    PhaseRamp<float> sourceRamp, samplingRamp;
    float held = 0.0f;
    float previousSamplingPhase = 1.0f; // so that the first block takes a value at once
    LagSmoother smoother;
    int displayPosition = 0;
    bool tempoChanged = false;
};
