#pragma once

#include <array>

#include "modulation/KovaMod2_EngineBase.h"
#include "modulation/PhaseRamp.h"
#include "modulation/StepLfoParams.h"
#include "modulation/SwingWarpTable.h"

/** The 16-step LFO of a modulation unit (type 2): a cycle of 16 steps in time with the host, each
    step with its own wave, level, on/off switch and rate, played through a start-and-size window
    and a step swing. Reads its unit's StepLfoParams every block, publishes the per-step rates and
    the step that plays through the record's atomics. */
class KovaMod_StepLfoEngine : public KovaMod2_EngineBase
{
public:
    static constexpr int numSteps = StepLfoParams::numSteps;
    static constexpr int numWaves = 13;
    static constexpr int levelOnlyWave = 12; // "Bias": the step's level for its whole length
    static constexpr int numSpeeds = 25;
    static constexpr int numStepRates = 25;
    static constexpr int changeLookAhead = 30;

    /** The shape numbers of waves 0..12, in the step-LFO palette's order. */
    static constexpr std::array<int, numWaves> waveShapes { 0, 1, 2, 3, 6, 9, 7, 10, 12, 13, 15, 14, 17 };

    /** A tempo division: divisions per bar times a factor; d * f * bpm / 240 Hz. */
    struct Division
    {
        float perBar;
        float factor;

        float hz (float tempo) const noexcept { return perBar * factor * tempo / 240.0f; }
    };

    /** Speed 0..24: 1/32 (entry 0) .. 4 steps per bar (entry 9, the default) .. 1 step per 32 bars. */
    static Division speedDivision (int speed) noexcept;

    /** Per-step rate choice 1..25 (0 has no rate of its own). */
    static Division stepRateDivision (int choice) noexcept;

    KovaMod_StepLfoEngine (StepLfoParams& record, int unitIndex);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void buildWaveTables() override;
    void syncPhaseToPpq (float ppq) noexcept override;
    void setBpm (float bpm) noexcept override;
    void generate (juce::dsp::AudioBlock<float> output, float ppq, bool playing,
                   int loopRestartSample, bool loopPending, int numSamples) noexcept override;
    /** The cycle's positions and the step's phases. */
    ModScratch::Needs scratchNeeds() const noexcept override { return { 0, numWorkChannels }; }

    int getActiveStep() const noexcept { return activeStep; }
    int getCurrentStep() const noexcept { return currentStep; }
    double getStepRate() const noexcept { return stepRamp.getTargetRate(); }
    double getCycleRate() const noexcept { return cycleRamp.getTargetRate(); }
    double getSwingPoint() const noexcept { return swing.getBuiltForPoint(); }

private:
    enum WorkChannel { cycleChannel, stepChannel, numWorkChannels };

    struct StepSettings
    {
        int wave = 0;
        float level = 0.0f;
        bool on = true;
        float rate = 0.0f;
    };

    void updateSpeed() noexcept;
    void publishStepRates() noexcept;
    StepSettings readStep (int step) const noexcept;
    int windowStep (int position) const noexcept;
    void renderStep (const StepSettings& step, float* y, int from, int to) noexcept;
    void startStepRamp (const StepSettings& step, int from, int numSamples) noexcept;

    /** Finds the sample (or -1) at which this block's step change takes effect. */
    int decideChange (const double* cycle, int loopRestartSample, bool loopPending, int numSamples) noexcept;

    StepLfoParams& params;
    std::array<const ShapeTable*, numWaves> stepShapes {};
    PhaseRamp<double> cycleRamp, stepRamp;
    SwingWarpTable swing;
    std::array<int, 64> stepOrder {};

    int cycleCount = 0;
    int currentStep = -1;
    int activeStep = 0;
    double previousCyclePhase = -1.0;
    float baseStepRate = 0.0f;
    int windowStart = 0;
    int windowSize = 15;
};
